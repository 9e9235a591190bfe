#pragma once

#include <cstdint>
#include <string>

// The system's file and colour dialogs, owned by the given window (may be none).

// Save dialog for action 1, open dialog otherwise. The space-separated
// extensions ("png txt") form the filter "*.png;*.txt", the first is the
// default extension. The dialog starts in folder (the desktop when empty);
// the chosen file's folder is stored back. Cancelling gives an empty file.
void WinPromptForFile(void* owner, std::string& file, int action, std::string& folder, const char* extensions);

// True with the chosen colour (0x00RRGGBB) when confirmed. The custom-colour
// table (16 entries) is kept by the caller between calls.
bool WinPromptForColor(void* owner, uint32_t& rgb, const char* prompt, uint32_t* customColours);
