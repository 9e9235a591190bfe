/*
 * Checks the allocation rules of the two bitmap classes through their getters: row spans rounded
 * up to a multiple of four pixels, 64-byte pixel alignment, growth with a quarter of headroom,
 * reuse of the kept allocation when shrinking, and an empty bitmap for zero, negative or
 * unallocatable sizes. The two classes differ in what Resize answers for an empty size and in
 * whether a device context exists.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "raster/RAS_MemBitmap.h"
#include "raster/RAS_SysBitmap.h"

TEST(MemBitmap, RowsArePaddedToFourPixelsAndPixelsAligned) {
  RAS_MemBitmap bitmap(5, 3);
  EXPECT_EQ(bitmap.GetWidth(), 5);
  EXPECT_EQ(bitmap.GetHeight(), 3);
  // Width 5 rounds up to a span of 8, so 3 rows take 3 × 8 × 4 = 96 bytes.
  EXPECT_EQ(bitmap.GetRowSpan(), 8);
  ASSERT_NE(bitmap.GetPixels(), nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(bitmap.GetPixels()) % 64, 0u);
  EXPECT_EQ(bitmap.GetAllocatedBytes(), 3 * 8 * 4);
  EXPECT_FALSE(bitmap.IsFlipped());
  EXPECT_EQ(bitmap.GetDeviceContext(), nullptr);
  EXPECT_EQ(bitmap.Extended(0x41424344, nullptr), 0);
}

TEST(MemBitmap, GrowsWithHeadroomAndKeepsAllocationWhenShrinking) {
  RAS_MemBitmap bitmap(100, 100);
  EXPECT_EQ(bitmap.GetAllocatedBytes(), 100 * 100 * 4);
  EXPECT_FALSE(bitmap.Resize(100, 100));

  ASSERT_TRUE(bitmap.Resize(101, 100));  // span 104: needs 41600 bytes, gets 25 % more
  EXPECT_EQ(bitmap.GetRowSpan(), 104);
  // 41600 bytes plus a quarter is 52000.
  EXPECT_EQ(bitmap.GetAllocatedBytes(), 41600 / 4 * 5);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(bitmap.GetPixels()) % 64, 0u);

  ASSERT_TRUE(bitmap.Resize(10, 10));
  EXPECT_EQ(bitmap.GetAllocatedBytes(), 52000);
  EXPECT_EQ(bitmap.GetRowSpan(), 12);
  // Growing within the kept allocation does not reallocate.
  ASSERT_TRUE(bitmap.Resize(110, 110));
  // Width 110 rounds to span 112, and 112 × 110 × 4 = 49280 bytes fits in the kept 52000.
  EXPECT_EQ(bitmap.GetAllocatedBytes(), 52000);
  // Every pixel of the new size is writable (ASan checks the extent).
  uint32_t* pixels = bitmap.GetPixels();
  pixels[109 * bitmap.GetRowSpan() + 109] = 1;
}

TEST(MemBitmap, EmptyAndImpossibleSizesLeaveNoPixels) {
  RAS_MemBitmap defaulted;
  EXPECT_EQ(defaulted.GetPixels(), nullptr);
  EXPECT_EQ(defaulted.GetWidth(), 0);

  RAS_MemBitmap bitmap(8, 8);
  struct Case {
    int w, h;
  } cases[] = {{0, 8}, {-4, -4}, {8, -1}, {1 << 30, 1 << 30}, {0x7FFFFFFF, 1}};
  for (const Case& c : cases) {
    // Each case starts from a real allocation, so the empty result comes from that case alone.
    bitmap.Resize(8, 8);
    ASSERT_NE(bitmap.GetPixels(), nullptr);
    EXPECT_TRUE(bitmap.Resize(c.w, c.h));
    EXPECT_EQ(bitmap.GetPixels(), nullptr) << c.w << "x" << c.h;
    EXPECT_EQ(bitmap.GetWidth(), 0);
    EXPECT_EQ(bitmap.GetHeight(), 0);
    EXPECT_EQ(bitmap.GetAllocatedBytes(), 0);
  }
}

TEST(SysBitmap, SpanIsAllocatedWidthKeptWhenShrinking) {
  RAS_SysBitmap bitmap(10, 4);
  EXPECT_EQ(bitmap.GetRowSpan(), 12);
#ifdef _WIN32
  EXPECT_NE(bitmap.GetDeviceContext(), nullptr);  // GDI draws into it
#else
  EXPECT_EQ(bitmap.GetDeviceContext(), nullptr);
#endif
  ASSERT_NE(bitmap.GetPixels(), nullptr);
  for (int i = 0; i < 12 * 4; ++i) EXPECT_EQ(bitmap.GetPixels()[i], 0u);  // fresh surfaces are zero

  uint32_t* before = bitmap.GetPixels();
  EXPECT_FALSE(bitmap.Resize(10, 4));
  // The span stays 12 and the pixels stay put: the span follows the allocated width, not the
  // width.
  EXPECT_TRUE(bitmap.Resize(5, 2));
  EXPECT_EQ(bitmap.GetWidth(), 5);
  EXPECT_EQ(bitmap.GetRowSpan(), 12);
  EXPECT_EQ(bitmap.GetPixels(), before);

  // Width 13 exceeds the allocated 12, so the allocation becomes 16 wide (13 rounded up to four)
  // and 4 high.
  EXPECT_TRUE(bitmap.Resize(13, 4));
  EXPECT_EQ(bitmap.GetAllocatedWidth(), 16);
  EXPECT_EQ(bitmap.GetAllocatedHeight(), 4);
  EXPECT_EQ(bitmap.GetRowSpan(), 16);
  bitmap.GetPixels()[3 * 16 + 12] = 7;
}

TEST(SysBitmap, ZeroOrNegativeSizeGivesAnEmptyBitmap) {
  RAS_SysBitmap bitmap(8, 8);
  // Unlike RAS_MemBitmap, an empty size answers false here, though the bitmap is still emptied.
  EXPECT_FALSE(bitmap.Resize(0, 8));
  EXPECT_EQ(bitmap.GetPixels(), nullptr);
  EXPECT_EQ(bitmap.GetWidth(), 0);
  EXPECT_FALSE(bitmap.Resize(-7, 3));
  EXPECT_EQ(bitmap.GetWidth(), 0);
  EXPECT_EQ(bitmap.GetHeight(), 0);
  EXPECT_TRUE(bitmap.Resize(3, 3));
  EXPECT_NE(bitmap.GetPixels(), nullptr);

  // 2^20 × 2^20 pixels of 4 bytes would need 4 TiB.
  RAS_SysBitmap huge(1 << 20, 1 << 20);  // cannot be allocated: empty, not undersized
  EXPECT_EQ(huge.GetPixels(), nullptr);
  EXPECT_EQ(huge.GetWidth(), 0);
}
