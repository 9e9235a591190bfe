#include "editor/win32/WinKeys.h"

#include <windows.h>

#include "editor/IKeys.h"

int TranslateWinKey(unsigned int virtualKey) {
  switch (virtualKey) {
    case VK_SPACE: return KEY_SPACE;
    case VK_UP: return KEY_UPARROW;
    case VK_DOWN: return KEY_DOWNARROW;
    case VK_LEFT: return KEY_LEFTARROW;
    case VK_RIGHT: return KEY_RIGHTARROW;
    default: break;
  }
  // The virtual keys of the digits and letters are their ASCII codes.
  if (virtualKey >= '0' && virtualKey <= '9') return KEY_DIGIT_0 + static_cast<int>(virtualKey - '0');
  if (virtualKey >= 'A' && virtualKey <= 'Z') return KEY_ALPHA_A + static_cast<int>(virtualKey - 'A');
  return -1;
}
