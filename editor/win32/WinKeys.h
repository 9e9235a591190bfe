#pragma once

// The editor's key code (IKeys.h) for a Windows virtual-key code: space, the
// arrows, the digits and the letters; -1 for every other key.
int TranslateWinKey(unsigned int virtualKey);
