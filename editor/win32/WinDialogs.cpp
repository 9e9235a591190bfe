/*
 * Wraps the system's file and colour dialogs. WinPromptForFile turns the extension list into a
 * zero-separated filter, fills an OPENFILENAMEA request and writes the chosen path and its folder
 * back. WinPromptForColor converts between 0x00RRGGBB and the dialog's COLORREF byte order, and
 * installs a hook only when there is a prompt to show as the title.
 */
#include "editor/win32/WinDialogs.h"

#include <windows.h>
#include <commdlg.h>

#include <sstream>

#include "platform/Paths.h"

void WinPromptForFile(void* owner, std::string& file, int action, std::string& folder, const char* extensions) {
  // The filter: a description and the patterns, each ended by a zero byte,
  // and one more zero byte at the end.
  std::string patterns, defaultExtension;
  // A null extension list reads as empty, which gives no filter and no default extension.
  std::istringstream words(extensions ? extensions : "");
  for (std::string extension; words >> extension;) {
    if (defaultExtension.empty()) defaultExtension = extension;
    if (!patterns.empty()) patterns += ';';
    patterns += "*." + extension;
  }
  std::string filter;
  // For "png txt" the filter is "*.png;*.txt\0*.png;*.txt\0\0", with the patterns serving as their
  // own description.
  if (!patterns.empty()) filter = patterns + '\0' + patterns + '\0';
  filter += '\0';

  std::string startFolder = folder.empty() ? platform::DesktopPath() : folder;
  char path[MAX_PATH] = {};
  // The buffer carries the initial name in and the chosen path out; lstrcpynA cuts longer names to
  // MAX_PATH - 1 characters.
  lstrcpynA(path, file.c_str(), MAX_PATH);
  OPENFILENAMEA request = {};
  request.lStructSize = sizeof request;
  request.hwndOwner = static_cast<HWND>(owner);
  request.lpstrFilter = patterns.empty() ? nullptr : filter.c_str();
  request.lpstrFile = path;
  request.nMaxFile = MAX_PATH;
  request.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
  request.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
  request.Flags = OFN_NOCHANGEDIR | OFN_EXPLORER;
  BOOL chosen = FALSE;
  if (action == 1) {
    request.Flags |= OFN_OVERWRITEPROMPT;
    chosen = GetSaveFileNameA(&request);
  } else {
    request.Flags |= OFN_FILEMUSTEXIST;
    chosen = GetOpenFileNameA(&request);
  }
  // On cancel or failure only file is cleared, and folder keeps its value.
  if (!chosen) {
    file.clear();
    return;
  }
  file = path;
  const size_t separator = file.find_last_of("\\/");
  // The folder keeps its trailing separator, so "C:\a\b.png" gives "C:\a\".
  if (separator != std::string::npos) folder = file.substr(0, separator + 1);
}

namespace {

// Gives the colour dialog the prompt as its title.
UINT_PTR CALLBACK SetPromptAsTitle(HWND dialog, UINT message, WPARAM, LPARAM data) {
  if (message == WM_INITDIALOG) {
    // On WM_INITDIALOG the lParam is the request itself, and lCustData holds the prompt pointer.
    const auto* request = reinterpret_cast<const CHOOSECOLORA*>(data);
    if (request && request->lCustData) SetWindowTextA(dialog, reinterpret_cast<const char*>(request->lCustData));
  }
  return 0;
}

}  // namespace

bool WinPromptForColor(void* owner, uint32_t& rgb, const char* prompt, uint32_t* customColours) {
  CHOOSECOLORA request = {};
  request.lStructSize = sizeof request;
  request.hwndOwner = static_cast<HWND>(owner);
  // RGB puts red in the low byte, so 0x00112233 becomes COLORREF 0x00332211.
  request.rgbResult = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  request.lpCustColors = reinterpret_cast<COLORREF*>(customColours);
  request.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (prompt && *prompt) {
    request.Flags |= CC_ENABLEHOOK;
    request.lpfnHook = SetPromptAsTitle;
    request.lCustData = reinterpret_cast<LPARAM>(prompt);
  }
  // When the dialog is cancelled, rgb is left unchanged.
  if (!ChooseColorA(&request)) return false;
  const COLORREF chosen = request.rgbResult;
  rgb = uint32_t(GetRValue(chosen)) << 16 | uint32_t(GetGValue(chosen)) << 8 | GetBValue(chosen);
  return true;
}
