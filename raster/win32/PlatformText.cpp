#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "raster/BitmapRows.h"
#include "raster/RAS_Blit.h"
#include "raster/RAS_CachedFont.h"
#include "raster/TextState.h"
#include "raster/win32/PlatformFontGdi.h"

// GDI's own text drawing for RAS_CachedFont's native path. The text flags
// are GDI's DrawText flags; the two high bits are the font's and never reach
// GDI.

namespace {

constexpr unsigned int kOwnFlags = RAS_TextUseColorAlpha | RAS_TextForceCache;
constexpr unsigned int kAlignFlags = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM;
constexpr int kStackUnits = 1024;
constexpr int kStackLimit = 1000;

bool HasMultiByteSequence(const char* text, int byteCount) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  for (int i = 0; i + 1 < byteCount; ++i) {
    if (p[i] >= 0xC2 && p[i] <= 0xF4 && p[i + 1] >= 0x80 && p[i + 1] <= 0xBF) return true;
  }
  return false;
}

// The text as GDI gets it: UTF-16 when it holds UTF-8 beyond ASCII and
// converts strictly, else the bytes as they are. Short texts stay on the stack.
class GdiText {
 public:
  GdiText(const char* text, int byteCount) : mNarrow(text), mNarrowLength(byteCount) {
    if (!HasMultiByteSequence(text, byteCount)) return;
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, byteCount, nullptr, 0);
    if (units <= 0) return;  // invalid UTF-8: drawn byte by byte
    wchar_t* target = mStack;
    if (units >= kStackLimit) {
      mHeap.resize(static_cast<size_t>(units) + 32);
      target = mHeap.data();
    }
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, byteCount, target, units) == units) {
      mWide = target;
      mWideLength = units;
    }
  }

  int Draw(HDC dc, RECT* box, UINT flags) const {
    return mWide ? DrawTextW(dc, mWide, mWideLength, box, flags)
                 : DrawTextA(dc, mNarrow, mNarrowLength, box, flags);
  }

 private:
  const char* mNarrow;
  int mNarrowLength;
  const wchar_t* mWide = nullptr;
  int mWideLength = 0;
  wchar_t mStack[kStackUnits];
  std::vector<wchar_t> mHeap;
};

COLORREF ColourRef(uint32_t colour) {
  return RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

// Draws into a context with the paint's colours and modes; answers GDI's result.
int DrawInContext(HDC dc, RAS_PlatformFont* font, const GdiText& text, RECT* box, UINT flags,
                  const RAS_PlatformTextPaint& paint) {
  HGDIOBJ previous = SelectObject(dc, font->font);
  SetTextColor(dc, ColourRef(paint.textColour));
  const bool opaque = paint.backMode == RAS_BackOpaque;
  SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
  if (opaque) SetBkColor(dc, ColourRef(paint.backColour));
  const int result = text.Draw(dc, box, flags | DT_NOPREFIX);
  SelectObject(dc, previous);
  // The raster code reads and writes the pixels directly next.
  GdiFlush();
  return result;
}

// GDI's text drawing clears the alpha byte of the pixels it touches; a
// target image keeps its own alpha.
void CopyAlpha(RAS_IBitmap* from, int fromX, int fromY, RAS_IBitmap* to, int width, int height) {
  RAS_BitmapRows source, target;
  if (!RAS_GetBitmapRows(from, &source) || !RAS_GetBitmapRows(to, &target)) return;
  for (int y = 0; y < height; ++y) {
    const uint8_t* s = source.Pixel(fromX, fromY + y);
    uint8_t* t = target.Pixel(0, y);
    for (int x = 0; x < width; ++x) t[x * 4 + 3] = s[x * 4 + 3];
  }
}

// Targets without a drawing context (memory bitmaps): the text is drawn
// onto a copy of the covered area in the scratch bitmap and blended back.
int DrawThroughScratch(RAS_PlatformFont* font, RAS_IBitmap* bitmap, const GdiText& text, RAS_Rect* rect,
                       unsigned int flags, const RAS_PlatformTextPaint& paint) {
  RAS_SysBitmap* scratch = RAS_EnsureTextScratch(4, 4);
  HDC dc = static_cast<HDC>(scratch->GetDeviceContext());
  if (!dc) return 0;
  RECT measured = {0, 0, rect->R - rect->L, rect->B - rect->T};
  const int height = DrawInContext(dc, font, text, &measured, (flags & ~kAlignFlags) | DT_CALCRECT, paint);
  const int w = measured.right - measured.left;
  const int h = measured.bottom - measured.top;
  if (flags & DT_CALCRECT) {
    rect->R = rect->L + w;
    rect->B = rect->T + h;
    return height;
  }
  int x = rect->L, y = rect->T;
  if (flags & DT_RIGHT) {
    x = rect->R - w;
  } else if (flags & DT_CENTER) {
    x = (rect->L + rect->R - w) / 2;
  }
  if (flags & DT_BOTTOM) {
    y = rect->B - h;
  } else if (flags & DT_VCENTER) {
    y = (rect->T + rect->B - h) / 2;
  }
  RAS_Rect clip{std::max(x, 0), std::max(y, 0), std::min(x + w, bitmap->GetWidth()),
                std::min(y + h, bitmap->GetHeight())};
  if (!(flags & DT_NOCLIP)) {
    clip = RAS_Rect{std::max(clip.L, rect->L), std::max(clip.T, rect->T), std::min(clip.R, rect->R),
                    std::min(clip.B, rect->B)};
  }
  if (clip.L >= clip.R || clip.T >= clip.B) return 0;
  const int cw = clip.R - clip.L, ch = clip.B - clip.T;
  scratch = RAS_EnsureTextScratch(cw, ch);
  dc = static_cast<HDC>(scratch->GetDeviceContext());
  if (!dc || scratch->GetWidth() < cw || scratch->GetHeight() < ch) return 0;
  RAS_BlitBitmap(scratch, bitmap, 0, 0, &clip, 1.0f, RAS_BlitCopy);
  RECT box = {x - clip.L, y - clip.T, x - clip.L + w, y - clip.T + h};
  const int result = DrawInContext(dc, font, text, &box, flags & ~(kAlignFlags | DT_NOCLIP), paint);
  CopyAlpha(bitmap, clip.L, clip.T, scratch, cw, ch);
  const RAS_Rect drawn{0, 0, cw, ch};
  RAS_BlitBitmap(bitmap, scratch, clip.L, clip.T, &drawn, paint.combineAlpha, RAS_BlitCopy);
  return result;
}

}  // namespace

bool RAS_PlatformHasTextFunction() { return true; }

int RAS_PlatformFontDrawText(RAS_PlatformFont* font, RAS_IBitmap* bitmap, const char* text, int byteCount,
                             RAS_Rect* rect, unsigned int flags, const RAS_PlatformTextPaint& paint) {
  if (!font || !text || !rect || byteCount < 0) return 0;
  flags &= ~kOwnFlags;
  if (!bitmap && !(flags & DT_CALCRECT)) return 0;
  const GdiText gdiText(text, byteCount);
  HDC dc = bitmap ? static_cast<HDC>(bitmap->GetDeviceContext()) : nullptr;
  if (!dc) return DrawThroughScratch(font, bitmap, gdiText, rect, flags, paint);
  RECT box = {rect->L, rect->T, rect->R, rect->B};
  const int result = DrawInContext(dc, font, gdiText, &box, flags, paint);
  if (flags & DT_CALCRECT) {
    rect->L = box.left;
    rect->T = box.top;
    rect->R = box.right;
    rect->B = box.bottom;
  }
  return result;
}
