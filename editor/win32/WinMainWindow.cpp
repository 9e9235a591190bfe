/*
 * Finds the host's top-level window. The remembered window is kept while it still exists.
 * Otherwise the root ancestor of the editor window is taken and its class is recorded, and without
 * an editor window this process's top-level windows are searched for that class.
 */
#include "editor/win32/WinMainWindow.h"

#include <windows.h>

namespace {

struct Search {
  const char* className;
  HWND found;
};

BOOL CALLBACK TakeFirstOfProcessWithClass(HWND window, LPARAM data) {
  Search* search = reinterpret_cast<Search*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char className[256] = {};
  if (process == GetCurrentProcessId() && GetClassNameA(window, className, sizeof className) > 0 &&
      lstrcmpA(className, search->className) == 0) {
    search->found = window;
    // Returning FALSE stops EnumWindows at the first match.
    return FALSE;
  }
  return TRUE;
}

}  // namespace

void* WinMainWindow::Find(void* editorWindow) {
  // A remembered window the host has destroyed since is no owner.
  if (mWindow && IsWindow(static_cast<HWND>(mWindow))) return mWindow;
  mWindow = nullptr;
  if (editorWindow) {
    HWND top = GetAncestor(static_cast<HWND>(editorWindow), GA_ROOT);
    if (top) {
      char className[256] = {};
      GetClassNameA(top, className, sizeof className);
      mWindow = top;
      mClassName = className;
    }
    return mWindow;
  }
  // With no recorded class there is nothing to search for.
  if (mClassName.empty()) return nullptr;
  Search search{mClassName.c_str(), nullptr};
  EnumWindows(TakeFirstOfProcessWithClass, reinterpret_cast<LPARAM>(&search));
  mWindow = search.found;
  return mWindow;
}
