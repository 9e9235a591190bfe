#pragma once

#include <string>

// The host's top-level window that owns the editor's message boxes: found
// by walking up from the editor window, and remembered with its class name
// so that it is found again (among this process's top-level windows) while
// the editor window is closed.
class WinMainWindow {
 public:
  // editorWindow may be none. Answers none when no owner is known.
  void* Find(void* editorWindow);

 private:
  void* mWindow = nullptr;
  std::string mClassName;
};
