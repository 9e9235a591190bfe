#pragma once

#include <windows.h>

#include "raster/RAS_PlatformFont.h"

// The Windows platform font: a GDI logical font, and a memory drawing
// context of its own with the font selected, where characters and texts are
// measured.
struct RAS_PlatformFont {
  HFONT font = nullptr;
  HDC measure = nullptr;
  HGDIOBJ previous = nullptr;  // what the measuring context held before the font
  int cellHeight = 0;
  char family[LF_FACESIZE] = "";
};
