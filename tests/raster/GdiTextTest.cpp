#include <gtest/gtest.h>

#include <windows.h>
#undef DrawText  // the font's method, not the system's macro

#include <algorithm>
#include <memory>
#include <string>

#include "TestBitmaps.h"
#include "raster/RAS_Blit.h"
#include "raster/RAS_CachedFont.h"
#include "raster/RAS_PlatformFont.h"
#include "raster/RAS_SysBitmap.h"
#include "raster/TextState.h"

// The Windows text path: which texts GDI draws, and what it draws. Wine draws
// GDI text without greyscale antialiasing, so nothing here depends on
// partial coverage; fully covered pixels take the text colour exactly on
// every system.

namespace {

constexpr uint32_t kRgb = 0x00FFFFFFu;

std::unique_ptr<RAS_CachedFont> MakeFont(int height, int weight = 700, int flags = RAS_FontOwnsHandle | RAS_FontNative) {
  RAS_PlatformFontDesc desc;
  desc.height = height;
  desc.weight = weight;
  RAS_PlatformFont* platformFont = RAS_CreatePlatformFont(desc);
  if (!platformFont) return nullptr;
  auto font = std::make_unique<RAS_CachedFont>();
  font->SetFromPlatformFont(platformFont, flags);
  return font;
}

// Decides the compatibility-layer question for the test's duration, as the
// process would on a system without (0) or with (1) the layer.
class CompatibilityLayerAnswer {
 public:
  explicit CompatibilityLayerAnswer(int answer) : mSaved(RAS_GetTextState().compatibilityLayer) {
    RAS_GetTextState().compatibilityLayer = answer;
  }
  ~CompatibilityLayerAnswer() { RAS_GetTextState().compatibilityLayer = mSaved; }

 private:
  int mSaved;
};

struct Ink {
  RAS_Rect box{1 << 20, 1 << 20, -1, -1};
  int pixels = 0;
  int inTextColour = 0;
};

// Pixels whose colour differs from the background's (alpha aside).
Ink FindInk(RAS_IBitmap& b, uint32_t background, uint32_t textColour) {
  Ink ink;
  for (int y = 0; y < b.GetHeight(); ++y) {
    for (int x = 0; x < b.GetWidth(); ++x) {
      const uint32_t rgb = PixelAt(b, x, y) & kRgb;
      if (rgb == (background & kRgb)) continue;
      ++ink.pixels;
      ink.inTextColour += rgb == (textColour & kRgb);
      ink.box.L = std::min(ink.box.L, x);
      ink.box.T = std::min(ink.box.T, y);
      ink.box.R = std::max(ink.box.R, x + 1);
      ink.box.B = std::max(ink.box.B, y + 1);
    }
  }
  return ink;
}

int CharWidth(RAS_CachedFont& font, uint32_t code) {
  int w = 0, h = 0;
  RAS_PlatformFontMeasureChar(font.GetPlatformFont(), code, &w, &h);
  return w;
}

int MeasuredWidth(RAS_CachedFont& font, const std::string& text) {
  RAS_Rect r{0, 0, 0, 0};
  font.DrawText(nullptr, text.c_str(), static_cast<int>(text.size()), &r, RAS_TextMeasure | RAS_TextSingleLine);
  return r.R - r.L;
}

}  // namespace

TEST(GdiText, TheWineKeyAndTheTextDecideThePath) {
  auto font = MakeFont(14);
  ASSERT_NE(font, nullptr);
  {
    // Determined once per process from the registry.
    CompatibilityLayerAnswer undetermined(-1);
    HKEY key = nullptr;
    const bool wine = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Wine", 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (wine) RegCloseKey(key);
    EXPECT_EQ(font->UsesNativeText(0), !wine);
    EXPECT_EQ(RAS_GetTextState().compatibilityLayer, wine ? 1 : 0);
  }
  struct Case {
    int fontFlags;
    unsigned int textFlags;
    int extraSpacing;
    bool nativeWithoutLayer;
  } cases[] = {
      {RAS_FontOwnsHandle | RAS_FontNative, 0, 0, true},
      {RAS_FontOwnsHandle | RAS_FontNative, RAS_TextSingleLine | RAS_TextCenter, 0, true},
      {RAS_FontOwnsHandle | RAS_FontNative, RAS_TextUseColorAlpha, 0, false},
      {RAS_FontOwnsHandle | RAS_FontNative, RAS_TextForceCache, 0, false},
      {RAS_FontOwnsHandle, 0, 0, false},
      {RAS_FontOwnsHandle | RAS_FontNative | RAS_FontBlur, 0, 0, false},
      {RAS_FontOwnsHandle | RAS_FontNative | RAS_FontMono, 0, 0, false},
      {RAS_FontOwnsHandle | RAS_FontNative, 0, 2, false},
      {RAS_FontOwnsHandle | RAS_FontNative, RAS_TextSingleLine, 2, true},
  };
  for (const Case& c : cases) {
    auto styled = MakeFont(14, 700, c.fontFlags);
    ASSERT_NE(styled, nullptr);
    styled->SetExtraLineSpacing(c.extraSpacing);
    CompatibilityLayerAnswer none(0);
    EXPECT_EQ(styled->UsesNativeText(c.textFlags), c.nativeWithoutLayer)
        << std::hex << c.fontFlags << " " << c.textFlags << " " << c.extraSpacing;
    CompatibilityLayerAnswer wine(1);
    EXPECT_FALSE(styled->UsesNativeText(c.textFlags));
  }
  // Too tall for the glyph cache: GDI, whatever the rest.
  auto giant = MakeFont(300, 400, RAS_FontOwnsHandle);
  ASSERT_NE(giant, nullptr);
  CompatibilityLayerAnswer wine(1);
  EXPECT_TRUE(giant->UsesNativeText(RAS_TextUseColorAlpha));
}

TEST(GdiText, DrawsIntoTheBackBufferContextAndMeasuresLikeItsCharacters) {
  CompatibilityLayerAnswer none(0);
  auto font = MakeFont(16);
  ASSERT_NE(font, nullptr);
  const uint32_t kBack = 0xFF204060, kText = 0xFFF0D2B4;
  font->SetTextColor(kText);

  // A whole text measures as its characters side by side.
  EXPECT_EQ(MeasuredWidth(*font, "MiW"), CharWidth(*font, 'M') + CharWidth(*font, 'i') + CharWidth(*font, 'W'));
  RAS_Rect measured{5, 7, 5, 7};
  EXPECT_EQ(font->DrawText(nullptr, "MiW", -1, &measured, RAS_TextMeasure | RAS_TextSingleLine),
            font->GetLineHeight());
  EXPECT_EQ(measured.L, 5);
  EXPECT_EQ(measured.B - measured.T, font->GetLineHeight());

  RAS_SysBitmap buffer(160, 40);
  ASSERT_NE(buffer.GetDeviceContext(), nullptr);
  const unsigned int aligned[] = {RAS_TextSingleLine, RAS_TextSingleLine | RAS_TextRight,
                                  RAS_TextSingleLine | RAS_TextCenter | RAS_TextVCenter};
  for (unsigned int flags : aligned) {
    FillAll(buffer, kBack);
    RAS_Rect rect{10, 2, 150, 38};
    // GDI's answer: the text's height, or with vertical centring the
    // distance from the rectangle's top to the text's bottom.
    const int expected = (flags & RAS_TextVCenter) ? (rect.B - rect.T + font->GetLineHeight()) / 2
                                                   : font->GetLineHeight();
    EXPECT_NEAR(font->DrawText(&buffer, "MiW", -1, &rect, flags), expected, 1);
    const Ink ink = FindInk(buffer, kBack, kText);
    ASSERT_GT(ink.inTextColour, 10) << flags;
    EXPECT_GE(ink.box.L, rect.L);
    EXPECT_LE(ink.box.R, rect.R);
    const int width = MeasuredWidth(*font, "MiW");
    if (flags & RAS_TextRight) {
      EXPECT_GT(ink.box.L, rect.R - width - 1);
    } else if (flags & RAS_TextCenter) {
      EXPECT_NEAR((ink.box.L + ink.box.R) / 2, (rect.L + rect.R) / 2, 4);
      EXPECT_NEAR((ink.box.T + ink.box.B) / 2, (rect.T + rect.B) / 2, font->GetLineHeight() / 2);
    } else {
      EXPECT_LT(ink.box.L, rect.L + 4);
    }
  }

  // Opaque mode paints the text's cell in the background colour.
  const uint32_t kCell = 0xFF00FF00;
  font->SetBackColor(kCell);
  font->SetBackMode(RAS_BackOpaque);
  FillAll(buffer, kBack);
  RAS_Rect rect{10, 2, 150, 38};
  font->DrawText(&buffer, "MiW", -1, &rect, RAS_TextSingleLine);
  EXPECT_EQ(PixelAt(buffer, 10, 2) & kRgb, kCell & kRgb);
  EXPECT_EQ(PixelAt(buffer, 8, 2) & kRgb, kBack & kRgb);
}

TEST(GdiText, ImagesWithoutAContextKeepTheirAlphaAndTakeTheCombineAlpha) {
  CompatibilityLayerAnswer none(0);
  auto font = MakeFont(20);
  ASSERT_NE(font, nullptr);
  const uint32_t kBack = 0x40C8B4A0;
  font->SetTextColor(0xFF000000);

  RAS_MemBitmap full(120, 40), half(120, 40);
  FillAll(full, kBack);
  FillAll(half, kBack);
  RAS_Rect rect{4, 4, 116, 36};
  EXPECT_GT(font->DrawText(&full, "WMW", -1, &rect, RAS_TextSingleLine), 0);
  font->SetCombineMode(RAS_BlitCopy, 0.5f);
  RAS_Rect again = rect;
  EXPECT_GT(font->DrawText(&half, "WMW", -1, &again, RAS_TextSingleLine), 0);

  const Ink ink = FindInk(full, kBack, 0xFF000000);
  ASSERT_GT(ink.inTextColour, 10);
  EXPECT_GE(ink.box.L, rect.L);
  EXPECT_GE(ink.box.T, rect.T);
  for (int y = 0; y < full.GetHeight(); ++y) {
    for (int x = 0; x < full.GetWidth(); ++x) {
      ASSERT_EQ(PixelAt(full, x, y) >> 24, kBack >> 24) << x << "," << y;  // GDI clears alpha; we keep it
      if ((PixelAt(full, x, y) & kRgb) == 0) {
        // Half way from the image's colour towards black.
        const uint32_t p = PixelAt(half, x, y);
        EXPECT_NEAR(int((p >> 16) & 0xFF), 0xC8 / 2, 1);
        EXPECT_NEAR(int(p & 0xFF), 0xA0 / 2, 1);
      }
    }
  }

  // Clipped to the rectangle unless told not to clip.
  font->SetCombineMode(RAS_BlitCopy, 1.0f);
  RAS_MemBitmap clipped(120, 40);
  for (unsigned int noClip : {0u, unsigned(RAS_TextNoClip)}) {
    FillAll(clipped, kBack);
    RAS_Rect narrow{4, 4, 20, 36};
    font->DrawText(&clipped, "WMW", -1, &narrow, RAS_TextSingleLine | noClip);
    const Ink drawn = FindInk(clipped, kBack, 0xFF000000);
    ASSERT_GT(drawn.pixels, 0);
    if (noClip) {
      EXPECT_GT(drawn.box.R, narrow.R);
    } else {
      EXPECT_LE(drawn.box.R, narrow.R);
    }
  }
}

TEST(GdiText, Utf8TextReachesGdiAsUnicode) {
  CompatibilityLayerAnswer none(0);
  auto font = MakeFont(16);
  ASSERT_NE(font, nullptr);
  const int eAcute = CharWidth(*font, 0xE9), t = CharWidth(*font, 't');
  ASSERT_GT(eAcute, 0);
  // Three characters, not five bytes.
  EXPECT_EQ(MeasuredWidth(*font, "\xC3\xA9t\xC3\xA9"), 2 * eAcute + t);
  // A long text (1000 units or more) converts on the heap, with the same
  // result per character. (Wine lays out at most 1024 characters a line.)
  std::string longText;
  for (int i = 0; i < 1010; ++i) longText += "\xC3\xA9";
  EXPECT_EQ(MeasuredWidth(*font, longText), 1010 * eAcute);
  // Invalid UTF-8 is still drawn, byte by byte.
  EXPECT_GT(MeasuredWidth(*font, "\xC3("), t);
}
