/*
 * Checks RAS_BlitBitmap against results worked by hand: a table of one-pixel blends per mode and
 * weight, calls that must change nothing, clipping of the destination position and source
 * rectangle against both bitmaps, flipped row order, and a randomized comparison of the alpha copy
 * with a per-pixel reference. The helpers from TestBitmaps.h address pixels by picture row, so a
 * flipped bitmap's top row lands at the end of its memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>

#include "TestBitmaps.h"
#include "raster/RAS_Blit.h"

namespace {

// One source pixel blitted onto one destination pixel with the given mode and weight, and the
// destination word that must result.
struct BlendCase {
  const char* name;
  unsigned int mode;
  float alpha;
  uint32_t src;
  uint32_t dst;
  uint32_t expected;
};

// Expected words worked out by hand from the blend formulas.
const BlendCase kBlendCases[] = {
    {"copy full weight is verbatim", RAS_BlitCopy, 1.0f, 0x80402010, 0x11223344, 0x80402010},
    {"copy half rounds every byte down", RAS_BlitCopy, 0.5f, 0xFF00FF00, 0x00FF00FF, 0x7F7F7F7F},
    {"copy quarter", RAS_BlitCopy, 0.25f, 0xC800C800, 0x64FF64FF, 0x7DBF7DBF},
    {"copy weight truncates toward zero", RAS_BlitCopy, 100 / 256.0f, 0x0A0A0A0A, 0, 0x04040404},
    {"copy above full weight is full weight", RAS_BlitCopy, 2.0f, 0x80402010, 0x11223344, 0x80402010},
    {"copy negative weight does nothing", RAS_BlitCopy, -0.5f, 0x80402010, 0x11223344, 0x11223344},
    {"alpha copy skips transparent", RAS_BlitCopy | RAS_BlitUseAlpha, 1.0f, 0x00FFFFFF, 0x11223344, 0x11223344},
    {"alpha copy stores opaque", RAS_BlitCopy | RAS_BlitUseAlpha, 1.0f, 0xFF102030, 0x11223344, 0xFF102030},
    {"alpha copy 128 over opaque", RAS_BlitCopy | RAS_BlitUseAlpha, 1.0f, 0x80C8C8C8, 0xFF000000, 0xFF656565},
    {"alpha copy 128 over transparent", RAS_BlitCopy | RAS_BlitUseAlpha, 1.0f, 0x80C8C8C8, 0x00000000, 0x80656565},
    {"alpha copy quarter of opaque", RAS_BlitCopy | RAS_BlitUseAlpha, 0.25f, 0xFFC8C8C8, 0x10000000, 0x50323232},
    {"alpha copy quarter of half", RAS_BlitCopy | RAS_BlitUseAlpha, 0.25f, 0x7FC8C8C8, 0x10000000, 0x30191919},
    {"alpha copy partial skips transparent", RAS_BlitCopy | RAS_BlitUseAlpha, 0.25f, 0x00C8C8C8, 0x10000000, 0x10000000},
    {"add clamps colour and weights alpha", RAS_BlitAdd | RAS_BlitUseAlpha, 1.0f, 0x80404040, 0x1080F010, 0x50A0FF30},
    {"add skips transparent", RAS_BlitAdd | RAS_BlitUseAlpha, 1.0f, 0x00404040, 0x1080F010, 0x1080F010},
    {"dodge", RAS_BlitDodge | RAS_BlitUseAlpha, 1.0f, 0xFF808040, 0x80404064, 0xFF808085},
    {"dodge of transparent at partial weight", RAS_BlitDodge | RAS_BlitUseAlpha, 0.5f, 0x00FFFFFF, 0x80404064, 0x80404064},
    {"channel copy red to alpha ignores weight", RAS_ChannelCopyMode(2, 3), 0.3f, 0x00AB0000, 0x11223344, 0xAB223344},
    {"channel copy alpha to blue", RAS_ChannelCopyMode(3, 0), 1.0f, 0x7F000000, 0x11223344, 0x1122337F},
    // Modes this system never asks for, with the definitions documented in RAS_Blit.h.
    {"add without alpha treats source as opaque", RAS_BlitAdd, 1.0f, 0x00404040, 0x00101010, 0xFF505050},
    {"multiply", RAS_BlitMultiply | RAS_BlitUseAlpha, 1.0f, 0xFF808080, 0xFF404040, 0xFF202020},
    {"overlay light half screens", RAS_BlitOverlay, 1.0f, 0xFF808080, 0x40C0C0C0, 0x40C1C1C1},
    {"hue adjust leaves pixels", RAS_BlitHsvAdjust, 1.0f, 0xFF808080, 0x11223344, 0x11223344},
};

}  // namespace

TEST(Blit, BlendFormulas) {
  for (const BlendCase& c : kBlendCases) {
    RAS_MemBitmap src(1, 1), dst(1, 1);
    SetPixel(src, 0, 0, c.src);
    SetPixel(dst, 0, 0, c.dst);
    RAS_BlitBitmap(&dst, &src, 0, 0, nullptr, c.alpha, c.mode);
    EXPECT_EQ(PixelAt(dst, 0, 0), c.expected) << c.name << std::hex << " got 0x" << PixelAt(dst, 0, 0);
  }
}

TEST(Blit, ZeroWeightChangesNothingEvenInChannelCopy) {
  RAS_MemBitmap src(2, 2), dst(2, 2);
  FillAll(src, 0xFFFFFFFF);
  FillAll(dst, 0x12345678);
  // Weight 0 must leave the destination alone under every mode word, channel copy included,
  // although channel copy ignores any other weight.
  for (unsigned int mode : {0u, 0x10000u, 0x10001u, unsigned(RAS_ChannelCopyMode(0, 3))}) {
    RAS_BlitBitmap(&dst, &src, 0, 0, nullptr, 0.0f, mode);
  }
  // A null source, an empty source and an empty destination are each accepted and change nothing.
  RAS_BlitBitmap(&dst, nullptr, 0, 0, nullptr, 1.0f, 0);
  RAS_MemBitmap empty;
  RAS_BlitBitmap(&dst, &empty, 0, 0, nullptr, 1.0f, 0);
  RAS_BlitBitmap(&empty, &src, 0, 0, nullptr, 1.0f, 0);
  EXPECT_EQ(PixelAt(dst, 1, 1), 0x12345678u);
}

TEST(Blit, ClipsAtEveryEdge) {
  const uint32_t kUntouched = 0xDEADBEEF;
  // Each opaque source pixel carries its own column and row in its low bytes, so a misplaced pixel
  // shows where it came from.
  auto sourcePixel = [](int x, int y) { return 0xFF000000u | uint32_t(y) << 8 | uint32_t(x); };
  struct Case {
    const char* name;
    int dstX, dstY;
    bool hasRect;
    RAS_Rect rect;
    // Expected: destination area (x, y, cols, rows) showing source from (sx, sy).
    int x, y, cols, rows, sx, sy;
  } cases[] = {
      {"inside", 1, 1, false, {}, 1, 1, 4, 4, 0, 0},
      {"left and top of destination", -1, -2, false, {}, 0, 0, 3, 2, 1, 2},
      {"right and bottom of destination", 4, 5, false, {}, 4, 5, 2, 1, 0, 0},
      {"source rect from negative corner moves destination", 0, 0, true, {-1, -1, 3, 3}, 1, 1, 3, 3, 0, 0},
      {"source rect beyond the source", 0, 0, true, {1, 1, 10, 10}, 0, 0, 3, 3, 1, 1},
      {"source rect inside", 2, 0, true, {1, 2, 3, 4}, 2, 0, 2, 2, 1, 2},
      {"past the right edge", 6, 0, false, {}, 0, 0, 0, 0, 0, 0},
      {"past the bottom edge", 0, 6, false, {}, 0, 0, 0, 0, 0, 0},
      {"entirely left", -4, 0, false, {}, 0, 0, 0, 0, 0, 0},
      {"empty source rect", 0, 0, true, {3, 3, 3, 3}, 0, 0, 0, 0, 0, 0},
      {"inverted source rect", 0, 0, true, {2, 0, 1, 4}, 0, 0, 0, 0, 0, 0},
      {"extreme coordinates", INT_MIN, INT_MAX, true, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 0, 0, 0, 0, 0},
  };
  // RAS_Rect is left, top, right, bottom. Placing at (-1, -2) cuts one column and two rows, so
  // source from (1, 2) fills 3 × 2 at the origin; a source rectangle starting at (-1, -1) instead
  // moves the destination to (1, 1).
  for (const Case& c : cases) {
    RAS_MemBitmap src(4, 4), dst(6, 6);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) SetPixel(src, x, y, sourcePixel(x, y));
    FillAll(dst, kUntouched);
    RAS_BlitBitmap(&dst, &src, c.dstX, c.dstY, c.hasRect ? &c.rect : nullptr, 1.0f, RAS_BlitCopy);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 6; ++x) {
        bool inside = x >= c.x && x < c.x + c.cols && y >= c.y && y < c.y + c.rows;
        // Destination (x, y) inside the expected area maps back to the source by the same offset;
        // outside it the fill must remain.
        uint32_t expected = inside ? sourcePixel(c.sx + x - c.x, c.sy + y - c.y) : kUntouched;
        ASSERT_EQ(PixelAt(dst, x, y), expected) << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(Blit, HonoursFlippedBitmaps) {
  FlippedBitmap flippedSrc(2, 3);
  RAS_MemBitmap plain(2, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) SetPixel(flippedSrc, x, y, 0xFF000000u | uint32_t(y * 2 + x));
  // The picture's top row sits at the end of a flipped bitmap's memory.
  EXPECT_EQ(flippedSrc.GetPixels()[2 * flippedSrc.GetRowSpan()], 0xFF000000u);

  for (unsigned int mode : {0u, 0x10000u}) {
    FillAll(plain, 0);
    // Top 1 and bottom 3 pick source rows 1 and 2, which land in destination rows 0 and 1; row 2
    // keeps its 0.
    RAS_Rect rows12{0, 1, 2, 3};
    RAS_BlitBitmap(&plain, &flippedSrc, 0, 0, &rows12, 1.0f, mode);
    EXPECT_EQ(PixelAt(plain, 1, 0), 0xFF000003u);
    EXPECT_EQ(PixelAt(plain, 0, 1), 0xFF000004u);
    EXPECT_EQ(PixelAt(plain, 0, 2), 0u);
  }
  FlippedBitmap flippedDst(2, 3);
  FillAll(flippedDst, 0);
  RAS_BlitBitmap(&flippedDst, &plain, 0, 1, nullptr, 0.5f, RAS_BlitCopy);
  // Plain (1, 0) holds 0xFF000003 and lands in row 1; half weight over 0 takes 0xFF to 0x7F and 3
  // to 1, rounding down.
  EXPECT_EQ(PixelAt(flippedDst, 1, 1), 0x7F000001u);
}

namespace {

// The copy-with-alpha blend of one pixel as the formulas define it, byte by
// byte, for comparison with the blit's row loops (which take groups of
// pixels at once where they can).
uint32_t AlphaCopyPixel(uint32_t s, uint32_t d, int ia) {
  auto byte = [](uint32_t w, int i) { return int((w >> (8 * i)) & 0xFF); };
  int a = byte(s, 3);
  // A transparent source leaves the destination, alpha included, at any weight.
  if (a == 0) return d;
  int f, g;
  // At full weight f = 255 − a and g = a; otherwise g = ia·(a + 1)/256, so an opaque source gives
  // g = ia exactly. Example: weight 0.25 (ia 64) and a = 127 give g = 32 and f = 224.
  if (ia == 256) {
    f = 255 - a;
    g = a;
  } else {
    g = ia * (a + 1) / 256;
    f = 256 - g;
  }
  // The destination alpha gains g, saturating at 255: 0x10 + 32 = 0x30 in the example.
  uint32_t out = uint32_t(std::min(byte(d, 3) + g, 255)) << 24;
  for (int i = 0; i < 3; ++i) {
    int sb = byte(s, i), db = byte(d, i);
    // Each colour byte moves from source toward destination by f/256, truncating toward zero:
    // source 200 over 0 with f = 224 gives 200 − 175 = 25; at full weight with a = 128, f = 127
    // gives 200 − 99 = 101 (0x65).
    out |= uint32_t(sb + (db - sb) * f / 256) << (8 * i);
  }
  return out;
}

}  // namespace

// Sources as the editor's images are: runs of opaque and of transparent
// pixels with edges of partial alpha between them, at every row length and
// start column, so groups of four that are all opaque, all transparent or
// mixed, and the pixels left over at a row's end, all occur.
TEST(Blit, AlphaCopyOfMixedImagesMatchesThePixelFormula) {
  // A fixed seed makes every failing case reproduce.
  std::mt19937 rng(7);
  auto randomWord = [&rng] { return uint32_t(rng()); };
  auto sourceWord = [&rng, &randomWord](int run) {
    uint32_t colour = randomWord() & 0x00FFFFFF;
    switch (run) {
      case 0: return colour;                  // transparent
      case 1: return colour | 0xFF000000u;    // opaque
      default: return randomWord();           // any alpha, 0 and 255 included
    }
  };
  // These give ia of 256, 64, 179 and 1; at ia 1, g is 1 only for an opaque source and 0 for any
  // other.
  const float weights[] = {1.0f, 0.25f, 0.7f, 1.5f / 256.0f};
  for (float weight : weights) {
    const int ia = std::min(int(weight * 256.0f), 256);
    for (int width = 1; width <= 13; ++width) {
      for (int dstX = 0; dstX < 4; ++dstX) {
        const int height = 6;
        // The destination is 5 pixels wider, so with dstX from 0 to 3 at least two columns on the
        // right, and dstX columns on the left, must stay unchanged.
        RAS_MemBitmap src(width, height), dst(width + 5, height);
        for (int y = 0; y < height; ++y) {
          int run = 0, left = 0;
          for (int x = 0; x < width; ++x) {
            // left starts at 0, so the first pixel picks a run kind; each run then lasts 1 to 9
            // pixels.
            if (left-- == 0) {
              run = int(rng() % 3);
              left = int(rng() % 9);
            }
            SetPixel(src, x, y, sourceWord(run));
          }
          for (int x = 0; x < width + 5; ++x) SetPixel(dst, x, y, randomWord());
        }
        // Sized for the largest case: 6 rows of 13 + 5 columns.
        uint32_t expected[6][18];
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width + 5; ++x) {
            bool inside = x >= dstX && x < dstX + width;
            // Worked out before the blit, which overwrites dst.
            expected[y][x] = inside ? AlphaCopyPixel(PixelAt(src, x - dstX, y), PixelAt(dst, x, y), ia)
                                    : PixelAt(dst, x, y);
          }
        }
        RAS_BlitBitmap(&dst, &src, dstX, 0, nullptr, weight, RAS_BlitCopy | RAS_BlitUseAlpha);
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width + 5; ++x) {
            ASSERT_EQ(PixelAt(dst, x, y), expected[y][x])
                << "weight " << weight << " width " << width << " at " << x << "," << y << std::hex
                << " source 0x" << (x >= dstX && x < dstX + width ? PixelAt(src, x - dstX, y) : 0u);
          }
        }
      }
    }
  }
}
