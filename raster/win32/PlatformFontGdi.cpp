#include "raster/win32/PlatformFontGdi.h"

#include <algorithm>

// Fonts are GDI logical fonts; characters are measured and drawn with
// DrawTextW, the function the native text path uses for whole texts, so both
// paths agree on every character's size.

namespace {

constexpr UINT kCharFlags = DT_SINGLELINE | DT_NOPREFIX;
constexpr int kDefaultEmHeight = 12;

}  // namespace

RAS_PlatformFont* RAS_CreatePlatformFont(const RAS_PlatformFontDesc& desc) {
  // Rotated text is not supported by the glyph renderer; refuse it rather
  // than draw it unrotated (the same rule as on Linux).
  if (desc.escapement != 0 || desc.orientation != 0) return nullptr;
  char face[LF_FACESIZE] = {};
  const size_t faceLength = std::min(sizeof desc.face, sizeof face - 1);
  for (size_t i = 0; i < faceLength && desc.face[i] != '\0'; ++i) face[i] = desc.face[i];
  const int height = desc.height != 0 ? desc.height : -kDefaultEmHeight;
  const int weight = desc.weight > 0 ? std::min(desc.weight, 1000) : FW_NORMAL;
  HFONT handle = CreateFontA(height, desc.width, 0, 0, weight, desc.italic, desc.underline,
                             desc.strikeOut, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             static_cast<DWORD>(desc.quality), DEFAULT_PITCH | FF_DONTCARE, face);
  if (!handle) return nullptr;
  HDC measure = CreateCompatibleDC(nullptr);
  if (!measure) {
    DeleteObject(handle);
    return nullptr;
  }
  RAS_PlatformFont* font = new RAS_PlatformFont;
  font->font = handle;
  font->measure = measure;
  font->previous = SelectObject(measure, handle);
  TEXTMETRICA metrics = {};
  if (GetTextMetricsA(measure, &metrics)) font->cellHeight = metrics.tmHeight;
  GetTextFaceA(measure, sizeof font->family, font->family);
  return font;
}

void RAS_DeletePlatformFont(RAS_PlatformFont* font) {
  if (!font) return;
  SelectObject(font->measure, font->previous);
  DeleteDC(font->measure);
  DeleteObject(font->font);
  delete font;
}

int RAS_PlatformFontCellHeight(const RAS_PlatformFont* font) { return font ? font->cellHeight : 0; }

const char* RAS_PlatformFontFamily(const RAS_PlatformFont* font) { return font ? font->family : ""; }

bool RAS_PlatformFontMeasureChar(RAS_PlatformFont* font, uint32_t code, int* width, int* height) {
  *width = 0;
  *height = 0;
  if (!font || code > 0xFFFF) return false;
  const wchar_t character = static_cast<wchar_t>(code);
  RECT box = {0, 0, 0, 0};
  if (DrawTextW(font->measure, &character, 1, &box, kCharFlags | DT_CALCRECT) == 0) return false;
  *width = std::max(0L, box.right - box.left);
  *height = std::max(0L, box.bottom - box.top);
  return true;
}

void RAS_PlatformFontDrawChar(RAS_PlatformFont* font, RAS_IBitmap* bitmap, int x, int y, uint32_t code) {
  HDC dc = bitmap ? static_cast<HDC>(bitmap->GetDeviceContext()) : nullptr;
  if (!font || !dc || code > 0xFFFF) return;
  const wchar_t character = static_cast<wchar_t>(code);
  HGDIOBJ previous = SelectObject(dc, font->font);
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  RECT box = {x, y, x + 1, y + 1};
  DrawTextW(dc, &character, 1, &box, kCharFlags | DT_NOCLIP);
  SelectObject(dc, previous);
  // The caller reads the pixels next: let GDI finish first.
  GdiFlush();
}
