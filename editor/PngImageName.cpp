/*
 * Tests whether the text after an image name's last dot is exactly "png", in any letter case.
 */
#include "editor/PngImageName.h"

#include <cctype>
#include <cstring>

bool IsPngImageName(const char* name) {
  if (!name) return false;
  const char* dot = std::strrchr(name, '.');
  // Only exactly three characters pass, so "a.pn" and "a.pngs" both fail.
  if (!dot || std::strlen(dot + 1) != 3) return false;
  return std::tolower(static_cast<unsigned char>(dot[1])) == 'p' &&
         std::tolower(static_cast<unsigned char>(dot[2])) == 'n' &&
         std::tolower(static_cast<unsigned char>(dot[3])) == 'g';
}
