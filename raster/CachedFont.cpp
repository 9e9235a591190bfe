/*
 * Caches the glyphs of a platform font as coverage masks and composites them in the text colour.
 * Each glyph is rendered once into a shared scratch bitmap, then trimmed, optionally rotated and
 * thresholded, and appended to one growing coverage array. Its record keeps an offset into that
 * array. Codes below 128 have fixed slots; the others live in a vector kept sorted by 16-bit code.
 * DrawText either hands the string to the platform's text function or goes through LayOutText.
 * Measuring and drawing share that layout, so they agree on positions. A count of live fonts in
 * the shared text state decides when the scratch bitmaps are freed.
 */
#include "raster/RAS_CachedFont.h"

#include <algorithm>
#include <cstring>

#include "platform/CompatibilityLayer.h"
#include "raster/BitmapRows.h"
#include "raster/BitmapView.h"
#include "raster/PixelOps.h"
#include "raster/RAS_Blit.h"
#include "raster/TextDecoding.h"
#include "raster/TextState.h"

namespace {

// Fonts whose line height is above this get no cached glyphs; RenderGlyph returns null for every
// code.
constexpr int kMaxGlyphLineHeight = 1023;
// Above this line height, UsesNativeText ignores every other condition and uses the platform text
// function whenever one exists.
constexpr int kMaxNativeLineHeight = 255;
constexpr int kMinGlyphScratch = 256;
// Coverage above this becomes 255 when thresholding; everything else becomes 0.
constexpr int kThreshold = 130;
// Shadow and outline pixels get this value, distinct from both ink (255) and empty (0).
constexpr uint8_t kMarked = 128;

// If any of these font flags is set, UsesNativeText refuses the platform text path.
constexpr int kStyleFlags = RAS_FontPrecalc | RAS_FontVertical | RAS_FontBottomUp | RAS_FontBlur |
                            RAS_FontInvert | RAS_FontMono | RAS_FontShadow | RAS_FontOutline;
constexpr unsigned int kAlignFlags = RAS_TextCenter | RAS_TextRight | RAS_TextVCenter | RAS_TextBottom;

bool RunningUnderCompatibilityLayer() {
  RAS_TextState& state = RAS_GetTextState();
  // A negative value means not yet asked, so the platform is queried once and the answer kept in
  // the shared state.
  if (state.compatibilityLayer < 0) {
    state.compatibilityLayer = platform::IsRunningUnderCompatibilityLayer() ? 1 : 0;
  }
  return state.compatibilityLayer == 1;
}

// Rotates a w x h mask a quarter turn: clockwise for text running down,
// anticlockwise for text running up. The result is h wide and w high.
std::vector<uint8_t> RotateMask(const uint8_t* mask, int w, int h, bool bottomUp) {
  std::vector<uint8_t> rotated(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // With w = 3 and h = 2 running down, pixel (0, 0) moves to (1, 0): the left column becomes
      // the top row, read right to left.
      int nx = bottomUp ? y : h - 1 - y;
      int ny = bottomUp ? w - 1 - x : x;
      rotated[static_cast<size_t>(ny) * h + nx] = mask[static_cast<size_t>(y) * w + x];
    }
  }
  return rotated;
}

// Thresholds coverage to 0 / 255; shadow marks the empty pixel below-right of
// each set one, outline every empty neighbour, with 128.
void ThresholdMask(uint8_t* mask, int w, int h, int flags) {
  for (int i = 0; i < w * h; ++i) {
    mask[i] = mask[i] > kThreshold ? 255 : 0;
  }
  bool outline = (flags & RAS_FontOutline) != 0;
  if (!outline && !(flags & RAS_FontShadow)) {
    return;
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Only ink pixels spread marks, and only onto pixels that are still 0. Marked pixels are
      // therefore never extended further, and ink is never overwritten. Marks that would fall
      // outside the mask are dropped.
      if (mask[y * w + x] != 255) {
        continue;
      }
      for (int ny = y - 1; ny <= y + 1; ++ny) {
        for (int nx = x - 1; nx <= x + 1; ++nx) {
          // The shadow marks only the diagonal neighbour; for example, ink at (2, 3) marks (3, 4).
          bool neighbour = outline ? true : (nx == x + 1 && ny == y + 1);
          if (neighbour && nx >= 0 && ny >= 0 && nx < w && ny < h && mask[ny * w + nx] == 0) {
            mask[ny * w + nx] = kMarked;
          }
        }
      }
    }
  }
}

struct TextBox {
  // The box starts at the origin, so measurements always include (0, 0). Bottom-up text, which is
  // laid out at negative y, gets a negative minY.
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  void Include(int left, int top, int right, int bottom) {
    minX = std::min(minX, left);
    minY = std::min(minY, top);
    maxX = std::max(maxX, right);
    maxY = std::max(maxY, bottom);
  }
};

}  // namespace

// Every font counts itself in the shared text state; the destructor uses this count to free the
// scratch bitmaps.
RAS_CachedFont::RAS_CachedFont() { ++RAS_GetTextState().liveFonts; }

RAS_CachedFont::~RAS_CachedFont() {
  // The platform font is deleted only if the flags say this object owns it.
  if ((mFlags & RAS_FontOwnsHandle) && mPlatformFont) {
    RAS_DeletePlatformFont(mPlatformFont);
  }
  RAS_TextState& state = RAS_GetTextState();
  // The last live font frees the glyph and text scratch bitmaps, which all fonts share.
  if (--state.liveFonts == 0) {
    delete state.glyphScratch;
    state.glyphScratch = nullptr;
    delete state.textScratch;
    state.textScratch = nullptr;
  }
}

void RAS_CachedFont::SetFromPlatformFont(RAS_PlatformFont* font, int flags) {
  // Reinstalling the same handle must not delete it, because the new state keeps that pointer.
  if ((mFlags & RAS_FontOwnsHandle) && mPlatformFont && mPlatformFont != font) {
    RAS_DeletePlatformFont(mPlatformFont);
  }
  // The flags are replaced wholesale, including the ownership flag that the destructor checks.
  mFlags = flags;
  mPlatformFont = font;
  if (font) {
    RAS_EnsureGlyphScratch(kMinGlyphScratch);
    mLineHeight = RAS_PlatformFontCellHeight(font);
  }
  // Cached masks depend on both the font and the style flags, so every record and the coverage
  // array start over.
  for (GlyphRecord& record : mLowGlyphs) {
    record = GlyphRecord{};
  }
  mExtendedGlyphs.clear();
  mCoverage.clear();
  // With precalc, only codes 0..127 are rendered. The extended list was just cleared, and
  // FindOrAddRecord refuses to add to it, so higher codes have no glyph.
  if (flags & RAS_FontPrecalc) {
    for (uint32_t code = 0; code < 128; ++code) {
      RenderGlyph(code);
    }
  }
}

uint32_t RAS_CachedFont::SetTextColor(uint32_t colour) {
  // Each setter returns the previous value, so a caller can restore it afterwards.
  std::swap(mTextColor, colour);
  return colour;
}

uint32_t RAS_CachedFont::SetBackColor(uint32_t colour) {
  std::swap(mBackColor, colour);
  return colour;
}

uint32_t RAS_CachedFont::SetEffectColor(uint32_t colour) {
  std::swap(mEffectColor, colour);
  return colour;
}

int RAS_CachedFont::SetBackMode(int mode) {
  std::swap(mBackMode, mode);
  return mode;
}

void RAS_CachedFont::SetCombineMode(unsigned int mode, float alpha) {
  mCombineMode = mode;
  mCombineAlpha = alpha;
}

RAS_CachedFont::GlyphRecord* RAS_CachedFont::FindOrAddRecord(uint32_t code) {
  if (code < 128) {
    return &mLowGlyphs[code];
  }
  // The code is truncated to 16 bits; RenderGlyph has already refused codes above 0xFFFF.
  uint16_t key = static_cast<uint16_t>(code);
  auto byCode = [](const GlyphRecord& record, uint16_t c) { return record.code < c; };
  // A binary search over the sorted vector finds the record or the place to insert one.
  auto it = std::lower_bound(mExtendedGlyphs.begin(), mExtendedGlyphs.end(), key, byCode);
  if (it != mExtendedGlyphs.end() && it->code == key) {
    return &*it;
  }
  if (mFlags & RAS_FontPrecalc) {
    return nullptr;
  }
  GlyphRecord added;
  added.code = key;
  // Inserting at the sorted position keeps the array ordered by code.
  return &*mExtendedGlyphs.insert(it, added);
}

const RAS_CachedFont::GlyphRecord* RAS_CachedFont::RenderGlyph(uint32_t code) {
  if (!mPlatformFont || mLineHeight > kMaxGlyphLineHeight || code > 0xFFFF) {
    return nullptr;
  }
  GlyphRecord* record = FindOrAddRecord(code);
  // A record with a non-zero maskStart has already been rendered, either with a mask or as empty,
  // so it is returned as is.
  if (!record || record->maskStart != 0) {
    return record;
  }
  // The scratch bitmap is kept at least twice the line height plus 8 pixels on a side.
  int scratchSize = std::max(mLineHeight, 1) * 2 + 8;
  RAS_SysBitmap* scratch = RAS_EnsureGlyphScratch(scratchSize);
  int width = 0, height = 0;
  RAS_PlatformFontMeasureChar(mPlatformFont, code, &width, &height);
  // Spare columns on the right catch ink beyond the advance. For a 32-pixel line and a 10-pixel
  // glyph, the box is 10 + 2 + 2 = 14 wide.
  int boxWidth = width + (mLineHeight < 16 ? 0 : mLineHeight / 16) + 2;
  width = std::min(width, scratch->GetWidth());
  boxWidth = std::min(boxWidth, scratch->GetWidth());
  height = std::min(height, scratch->GetHeight());
  // An empty glyph gets a record whose non-zero maskStart stops it being rendered again. It has no
  // mask, so nothing is ever drawn for it.
  if (width < 1 || height < 1) {
    *record = GlyphRecord{-1, 0, 0, 0, record->code};
    return record;
  }
  // The box is cleared to 0 first, so coverage is read against a zero background.
  RAS_FillRectangle(scratch, 0, 0, boxWidth, height, 0, 1.0f, RAS_BlitCopy);
  RAS_PlatformFontDrawChar(mPlatformFont, scratch, 0, 0, code);
  // The advance is the measured width, before trimming or rotation.
  record->advance = width;
  // The blur runs over the whole box, so it can spread ink into the spare columns, which the trim
  // below then keeps.
  if (mFlags & RAS_FontBlur) {
    RAS_BitmapView box(scratch, 0, 0, boxWidth, height);
    RAS_BlurBitmap(&box);
  }
  StoreCoverage(*record, scratch, boxWidth, width, height);
  return record;
}

void RAS_CachedFont::StoreCoverage(GlyphRecord& record, RAS_IBitmap* scratch, int boxWidth, int width,
                                   int height) {
  RAS_BitmapRows rows;
  RAS_GetBitmapRows(scratch, &rows);
  bool invert = (mFlags & RAS_FontInvert) != 0;
  // Coverage is the red byte of the white-on-black rendering.
  std::vector<uint8_t> mask(static_cast<size_t>(boxWidth) * height);
  int rightmost = -1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* p = rows.Pixel(0, y);
    for (int x = 0; x < boxWidth; ++x) {
      // Byte 2 of each pixel is read as coverage.
      uint8_t coverage = p[x * 4 + 2];
      if (invert) {
        coverage = static_cast<uint8_t>(255 - coverage);
      }
      mask[static_cast<size_t>(y) * boxWidth + x] = coverage;
      if (coverage != 0) {
        // The rightmost column holding any ink sets the trimmed width.
        rightmost = std::max(rightmost, x);
      }
    }
  }
  // Trim the spare columns right of the ink, but keep at least the advance.
  int maskWidth = std::max(rightmost + 1, width);
  // Rows are packed in place from the top. Since maskWidth is at most boxWidth, each row's target
  // ends before any unread later row, and memmove covers the overlap within a row. Row 0 is
  // already in place.
  for (int y = 1; y < height; ++y) {
    std::memmove(&mask[static_cast<size_t>(y) * maskWidth], &mask[static_cast<size_t>(y) * boxWidth],
                 static_cast<size_t>(maskWidth));
  }
  mask.resize(static_cast<size_t>(maskWidth) * height);
  int maskHeight = height;
  if (mFlags & RAS_FontVertical) {
    // The mask is stored turned, in the orientation in which it is drawn.
    mask = RotateMask(mask.data(), maskWidth, maskHeight, (mFlags & RAS_FontBottomUp) != 0);
    std::swap(maskWidth, maskHeight);
  }
  if (mFlags & (RAS_FontMono | RAS_FontShadow | RAS_FontOutline)) {
    // Thresholding comes after rotation, so the shadow falls below-right in the drawn orientation.
    ThresholdMask(mask.data(), maskWidth, maskHeight, mFlags);
  }
  // maskStart is the offset plus one, so 0 keeps meaning not rendered and -1 means empty.
  record.maskStart = static_cast<int>(mCoverage.size()) + 1;
  record.width = maskWidth;
  record.height = maskHeight;
  mCoverage.insert(mCoverage.end(), mask.begin(), mask.end());
}

const uint8_t* RAS_CachedFont::GetGlyphMask(const GlyphRecord& record) const {
  // An unrendered or empty record has no mask.
  if (record.maskStart <= 0 || record.width <= 0 || record.height <= 0) {
    return nullptr;
  }
  return &mCoverage[static_cast<size_t>(record.maskStart - 1)];
}

bool RAS_CachedFont::UsesNativeText(unsigned int flags) const {
  if (mLineHeight > kMaxNativeLineHeight) {
    return RAS_PlatformHasTextFunction();
  }
  // Native drawing also needs a font marked native, no forced cache, no colour alpha, no style
  // flags, and extra line spacing only for single-line text.
  bool allowed = (mFlags & RAS_FontNative) && mPlatformFont && !(flags & RAS_TextForceCache) &&
                 !(flags & RAS_TextUseColorAlpha) && !(mFlags & kStyleFlags) &&
                 (mExtraLineSpacing == 0 || (flags & RAS_TextSingleLine));
  // The compatibility-layer query comes last, so it runs only when every other condition already
  // allows native text.
  return allowed && RAS_PlatformHasTextFunction() && !RunningUnderCompatibilityLayer();
}

// Lays the text out from (0, 0), rendering glyphs on first use, and calls
// place (record, x, y) for each glyph with its cell's top-left. Horizontal
// text advances right; vertical text advances down (or up with bottom-up),
// and a line feed starts the next line (column for vertical text).
template <typename Place>
static void LayOutText(RAS_CachedFont& font, const char* text, int byteCount, unsigned int flags,
                       int lineStep, Place place) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
  const uint8_t* end = p + byteCount;
  bool vertical = (font.GetFlags() & RAS_FontVertical) != 0;
  bool bottomUp = vertical && (font.GetFlags() & RAS_FontBottomUp);
  int x = 0, y = 0;
  while (p < end) {
    uint32_t code = RAS_DecodeTextChar(p, end);
    // Carriage returns are dropped without advancing.
    if (code == '\r') {
      continue;
    }
    if (code == '\n') {
      // In multi-line mode a line feed resets the coordinate along the line and steps the other
      // one by lineStep. In single-line mode it is drawn as a space.
      if (!(flags & RAS_TextSingleLine)) {
        (vertical ? y : x) = 0;
        (vertical ? x : y) += lineStep;
        continue;
      }
      code = ' ';
    }
    const RAS_CachedFont::GlyphRecord* record = font.RenderGlyph(code);
    // Codes without a glyph record are skipped without advancing.
    if (!record) {
      continue;
    }
    if (!vertical) {
      place(*record, x, y);
      x += record->advance;
    } else if (bottomUp) {
      // Bottom-up text moves before placing, so each glyph occupies the advance above the current
      // point.
      y -= record->advance;
      place(*record, x, y);
    } else {
      place(*record, x, y);
      y += record->advance;
    }
  }
}

int RAS_CachedFont::MeasureWithCache(const char* text, int byteCount, RAS_Rect* rect, unsigned int flags) {
  bool vertical = (mFlags & RAS_FontVertical) != 0;
  TextBox box;
  LayOutText(*this, text, byteCount, flags, mLineHeight + mExtraLineSpacing,
             [&](const GlyphRecord& record, int x, int y) {
               if (vertical) {
                 // Along the text flow, the box takes the larger of advance and mask size, so
                 // trailing ink and empty-advance glyphs both count.
                 box.Include(x, y, x + record.width, y + std::max(record.advance, record.height));
               } else {
                 box.Include(x, y, x + std::max(record.advance, record.width), y + record.height);
               }
             });
  // For two 16-pixel horizontal lines the height is 32, and 32 is returned: the size across lines.
  int width = box.maxX - box.minX, height = box.maxY - box.minY;
  rect->R = rect->L + width;
  rect->B = rect->T + height;
  return vertical ? width : height;
}

int RAS_CachedFont::DrawWithCache(RAS_IBitmap* bitmap, const char* text, int byteCount, RAS_Rect* rect,
                                  unsigned int flags) {
  float alpha = mCombineAlpha;
  if (flags & RAS_TextUseColorAlpha) {
    // The top byte of the text colour scales the combine alpha.
    alpha *= static_cast<float>(mTextColor >> 24) / 255.0f;
  }
  if (alpha == 0.0f) {
    return 0;
  }
  bool vertical = (mFlags & RAS_FontVertical) != 0;
  bool bottomUp = vertical && (mFlags & RAS_FontBottomUp);
  int x = rect->L, y = rect->T;
  int textWidth = 0, textHeight = 0;
  // Aligned text needs its size first; so does bottom-up text, which is laid
  // out above its starting point and so begins at the bottom of its extent.
  if ((flags & kAlignFlags) || bottomUp) {
    RAS_Rect extent{};
    // The extent starts at (0, 0), so R and B come back as the text's width and height.
    MeasureWithCache(text, byteCount, &extent, flags | RAS_TextForceCache | RAS_TextMeasure);
    textWidth = extent.R;
    textHeight = extent.B;
  }
  if (flags & kAlignFlags) {
    if (flags & RAS_TextCenter) {
      // With L = 10, R = 110 and a width of 40, x becomes 10 + 30 = 40.
      x = rect->L + (rect->R - rect->L - textWidth) / 2;
    } else if (flags & RAS_TextRight) {
      x = rect->R - textWidth;
    }
    if (flags & RAS_TextVCenter) {
      y = rect->T + (rect->B - rect->T - textHeight) / 2;
    } else if (flags & RAS_TextBottom) {
      y = rect->B - textHeight;
    }
  }
  // The clip is the bitmap, narrowed to rect unless RAS_TextNoClip is set.
  RAS_Rect clip{0, 0, bitmap->GetWidth(), bitmap->GetHeight()};
  if (!(flags & RAS_TextNoClip)) {
    clip.L = std::max(clip.L, rect->L);
    clip.T = std::max(clip.T, rect->T);
    clip.R = std::min(clip.R, rect->R);
    clip.B = std::min(clip.B, rect->B);
  }
  if (clip.L >= clip.R || clip.T >= clip.B) {
    return 0;
  }
  // Bottom-up glyphs have negative layout y, so the origin sits at the bottom of the measured
  // extent.
  int originX = x, originY = bottomUp ? y + textHeight : y;
  int covered = 0;
  bool any = false;
  LayOutText(*this, text, byteCount, flags, mLineHeight + mExtraLineSpacing,
             [&](const GlyphRecord& record, int gx, int gy) {
               // Glyphs without a mask, such as spaces, are not drawn and do not count toward the
               // returned reach.
               if (record.maskStart <= 0) {
                 return;
               }
               int left = originX + gx, top = originY + gy;
               CompositeGlyph(bitmap, record, left, top, clip, alpha);
               // The reach is the farthest drawn edge across the lines, measured from the aligned
               // start. It is returned, or 0 if nothing was drawn.
               int reach = vertical ? left + record.width - x : top + record.height - y;
               covered = any ? std::max(covered, reach) : reach;
               any = true;
             });
  return covered;
}

int RAS_CachedFont::DrawText(RAS_IBitmap* bitmap, const char* text, int byteCount, RAS_Rect* rect,
                             unsigned int flags) {
  // Measuring needs no bitmap; drawing does.
  if (!bitmap && !(flags & RAS_TextMeasure)) {
    return 0;
  }
  if (!text || !rect || !mPlatformFont) {
    return 0;
  }
  // A negative byte count means the text is NUL-terminated.
  if (byteCount < 0) {
    byteCount = static_cast<int>(std::strlen(text));
  }
  if (UsesNativeText(flags)) {
    RAS_PlatformTextPaint paint;
    paint.textColour = mTextColor;
    paint.backColour = mBackColor;
    paint.backMode = mBackMode;
    paint.combineAlpha = mCombineAlpha;
    // The native path gets the colours, the background mode and the combine alpha, and its result
    // is returned unchanged.
    return RAS_PlatformFontDrawText(mPlatformFont, bitmap, text, byteCount, rect, flags, paint);
  }
  if (flags & RAS_TextMeasure) {
    return MeasureWithCache(text, byteCount, rect, flags);
  }
  return DrawWithCache(bitmap, text, byteCount, rect, flags);
}

bool RAS_CachedFont::DrawGlyph(RAS_IBitmap* bitmap, uint32_t code, int x, int y, const RAS_Rect& clip) {
  if (!bitmap) {
    return false;
  }
  const GlyphRecord* record = RenderGlyph(code);
  // A single glyph uses the combine alpha only, never the text colour's alpha byte.
  return record && CompositeGlyph(bitmap, *record, x, y, clip, mCombineAlpha);
}

bool RAS_CachedFont::CompositeGlyph(RAS_IBitmap* bitmap, const GlyphRecord& record, int x, int y,
                                    const RAS_Rect& clip, float alpha) {
  const uint8_t* mask = GetGlyphMask(record);
  RAS_BitmapRows rows;
  // Only the copy combine mode has a defined glyph arithmetic.
  if (!mask || (mCombineMode & 0xFF) != RAS_BlitCopy || !RAS_GetBitmapRows(bitmap, &rows)) {
    return false;
  }
  // The clip, the bitmap and the glyph cell are intersected in 64 bits, so x plus the width cannot
  // overflow.
  long long left = std::max({static_cast<long long>(clip.L), 0LL, static_cast<long long>(x)});
  long long top = std::max({static_cast<long long>(clip.T), 0LL, static_cast<long long>(y)});
  long long right = std::min({static_cast<long long>(clip.R), static_cast<long long>(bitmap->GetWidth()),
                              static_cast<long long>(x) + record.width});
  long long bottom = std::min({static_cast<long long>(clip.B), static_cast<long long>(bitmap->GetHeight()),
                               static_cast<long long>(y) + record.height});
  if (left >= right || top >= bottom) {
    return false;
  }
  // c0..c1 and r0..r1 are the visible mask columns and rows.
  int c0 = static_cast<int>(left - x), c1 = static_cast<int>(right - x);
  int r0 = static_cast<int>(top - y), r1 = static_cast<int>(bottom - y);
  if (mBackMode == RAS_BackOpaque) {
    // The opaque background covers only the visible part of the cell, and it is drawn before the
    // glyph.
    RAS_FillRectangle(bitmap, static_cast<int>(left), static_cast<int>(top), c1 - c0, r1 - r0, mBackColor, 1.0f,
                      RAS_BlitCopy);
  }
  int ia = raster_ops::WeightOf(alpha);
  // The colour's bytes are taken low first and written to pixel bytes 0, 1 and 2.
  int colour[3] = {int(mTextColor & 0xFF), int((mTextColor >> 8) & 0xFF), int((mTextColor >> 16) & 0xFF)};
  for (int r = r0; r < r1; ++r) {
    const uint8_t* coverage = mask + static_cast<size_t>(r) * record.width;
    uint8_t* p = rows.Pixel(static_cast<int>(left), y + r);
    for (int c = c0; c < c1; ++c, p += 4) {
      int cov = coverage[c];
      if (cov == 0) {
        continue;
      }
      // g is the share of the old pixel kept, out of 256. At full weight, coverage 255 gives g =
      // 0, which is pure colour. With ia 128 and coverage 255, ia * cov / 256 is 127, so g = 129.
      int g = ia == 256 ? 255 - cov : 256 - std::min(ia * cov / 256, 256);
      for (int i = 0; i < 3; ++i) {
        // With colour 200, pixel 100 and g = 129: 200 + (-12900) / 256 = 200 - 50 = 150.
        p[i] = static_cast<uint8_t>(colour[i] + (p[i] - colour[i]) * g / 256);
      }
      // Alpha is pulled toward 255 by the same g, so inked pixels become more opaque.
      p[3] = static_cast<uint8_t>(255 + (p[3] - 255) * g / 256);
    }
  }
  return true;
}
