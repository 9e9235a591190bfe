#pragma once

// What the Windows window-layer tests need of the desktop: a host window to
// embed the editor in, real input through SendInput, the pixels a window
// shows, and waits that pump messages until a condition holds (never a
// fixed sleep; the deadline is only there to end a test that hangs).

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace wintest {

constexpr DWORD kDeadlineMs = 60000;  // Wine on a loaded machine is slow

// Dispatches this thread's messages until done answers true; false at the deadline.
bool PumpUntil(const std::function<bool()>& done, DWORD deadlineMs = kDeadlineMs);

// A host's top-level window, shown and in the foreground.
class HostWindow {
 public:
  HostWindow(int x, int y, int width, int height);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  HWND hwnd() const { return mWnd; }
  // Destroys the window (and every child of it) as a host closing it would.
  void Destroy();
  // Key-down messages that reached the host window.
  int KeyDowns() const { return mKeyDowns; }

 private:
  static LRESULT CALLBACK Procedure(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND mWnd = nullptr;
  int mKeyDowns = 0;
};

// Input as the user makes it; positions are in the window's client coordinates.
void MoveTo(HWND window, int x, int y);
void Click(HWND window, int x, int y);
// The left button alone, pressed at a point or released where the pointer is.
void Press(HWND window, int x, int y);
void Release();
void DoubleClick(HWND window, int x, int y);
void Drag(HWND window, int fromX, int fromY, int toX, int toY);
void Wheel(HWND window, int x, int y, int delta);
void Key(WORD virtualKey);
void Type(const wchar_t* text);

// The RGB words (0x00RRGGBB) a window shows, row after row.
std::vector<uint32_t> WindowPixels(HWND window, int width, int height);

}  // namespace wintest
