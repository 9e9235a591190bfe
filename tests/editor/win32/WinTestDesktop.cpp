/*
 * Desktop helpers for the Win32 editor tests: a message pump that waits on a condition, a
 * frameless host window that counts key-downs, synthetic mouse and keyboard input through
 * SendInput, and a capture of a window's client pixels. Mouse helpers map client coordinates to
 * screen coordinates and then to SendInput's 0 to 65535 absolute range. PumpUntil dispatches only
 * the calling thread's messages, so it must run on the thread that owns the windows under test.
 */
#include "tests/editor/win32/WinTestDesktop.h"

namespace wintest {

// Every queued message is drained before each check, so done sees the effect of input already
// delivered; done is tried at least once even with a zero deadline.
bool PumpUntil(const std::function<bool()>& done, DWORD deadlineMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    // Unsigned subtraction keeps the elapsed time right across a GetTickCount wraparound.
    if (GetTickCount() - start > deadlineMs) return false;
    // Until the next message (the editor's timer sends one every 40 ms).
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
}

// The class is registered once per process; if RegisterClassA fails, registered stays false and a
// later construction tries again. If creation fails, mWnd stays null, which callers test before
// using the window.
HostWindow::HostWindow(int x, int y, int width, int height) {
  static const char* kClass = "StratumTestHost";
  static bool registered = false;
  if (!registered) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClass;
    registered = RegisterClassA(&windowClass) != 0;
  }
  // A popup has no frame: client and window coordinates agree.
  mWnd = CreateWindowExA(0, kClass, "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height, nullptr,
                         nullptr, GetModuleHandleA(nullptr), this);
  SetForegroundWindow(mWnd);
  UpdateWindow(mWnd);
}

HostWindow::~HostWindow() { Destroy(); }

// mWnd is cleared, so a second call, such as the destructor's after a host-style Destroy, does
// nothing.
void HostWindow::Destroy() {
  if (mWnd) DestroyWindow(mWnd);
  mWnd = nullptr;
}

// The HostWindow passed as the create parameter is stored at WM_NCCREATE; messages before it find
// no host. Every message still goes to DefWindowProcA, so counting changes nothing the window
// does.
LRESULT CALLBACK HostWindow::Procedure(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* host = reinterpret_cast<HostWindow*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
  if (host && message == WM_KEYDOWN) ++host->mKeyDowns;
  return DefWindowProcA(wnd, message, wParam, lParam);
}

namespace {

void SendMouse(DWORD flags, int screenX, int screenY, DWORD data = 0) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  // Absolute positions run from 0 to 65535 across the primary screen.
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  // MulDiv rounds; on a 1920-pixel-wide screen, x = 0 gives 0 and x = 1919 gives MulDiv(1919,
  // 65535, 1919) = 65535.
  input.mi.dx = MulDiv(screenX, 65535, w - 1);
  input.mi.dy = MulDiv(screenY, 65535, h - 1);
  input.mi.mouseData = data;
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

// For the desktop window, which ClickItem passes, client and screen coordinates coincide.
POINT OnScreen(HWND window, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(window, &p);
  return p;
}

}  // namespace

void MoveTo(HWND window, int x, int y) {
  const POINT p = OnScreen(window, x, y);
  SendMouse(MOUSEEVENTF_MOVE, p.x, p.y);
}

// Moving first makes the down and the up land at the point, not wherever the pointer was.
void Click(HWND window, int x, int y) {
  const POINT p = OnScreen(window, x, y);
  SendMouse(MOUSEEVENTF_MOVE, p.x, p.y);
  SendMouse(MOUSEEVENTF_LEFTDOWN, p.x, p.y);
  SendMouse(MOUSEEVENTF_LEFTUP, p.x, p.y);
}

void Press(HWND window, int x, int y) {
  const POINT p = OnScreen(window, x, y);
  SendMouse(MOUSEEVENTF_MOVE, p.x, p.y);
  SendMouse(MOUSEEVENTF_LEFTDOWN, p.x, p.y);
}

void Release() {
  POINT p;
  GetCursorPos(&p);
  SendMouse(MOUSEEVENTF_LEFTUP, p.x, p.y);
}

// The window treats the second press as a double-click only if it arrives within the system's
// double-click time and distance.
void DoubleClick(HWND window, int x, int y) {
  Click(window, x, y);
  Click(window, x, y);
}

void Drag(HWND window, int fromX, int fromY, int toX, int toY) {
  const POINT from = OnScreen(window, fromX, fromY), to = OnScreen(window, toX, toY);
  SendMouse(MOUSEEVENTF_MOVE, from.x, from.y);
  SendMouse(MOUSEEVENTF_LEFTDOWN, from.x, from.y);
  const int steps = 4;
  // Four moves by integer steps: from y 150 to 134 the pointer passes 146, 142 and 138 and ends at
  // 134, each offset by the window's screen origin.
  for (int i = 1; i <= steps; ++i) {
    SendMouse(MOUSEEVENTF_MOVE, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
  }
  SendMouse(MOUSEEVENTF_LEFTUP, to.x, to.y);
}

void Wheel(HWND window, int x, int y, int delta) {
  const POINT p = OnScreen(window, x, y);
  SendMouse(MOUSEEVENTF_MOVE, p.x, p.y);
  // A negative delta, toward the user, survives the DWORD cast as its two's-complement bits;
  // WHEEL_DELTA is one notch.
  SendMouse(MOUSEEVENTF_WHEEL, p.x, p.y, static_cast<DWORD>(delta));
}

void Key(WORD virtualKey) {
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = virtualKey;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  // Down and up go in one SendInput call, so no other input is inserted between them.
  SendInput(2, keys, sizeof keys[0]);
}

void Type(const wchar_t* text) {
  for (const wchar_t* c = text; *c; ++c) {
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    // Each UTF-16 unit is sent as a Unicode scan value instead of a virtual key, so it arrives as
    // a character whatever the keyboard layout; an empty string sends nothing.
    keys[0].ki.wScan = keys[1].ki.wScan = *c;
    keys[0].ki.dwFlags = KEYEVENTF_UNICODE;
    keys[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof keys[0]);
  }
}

std::vector<uint32_t> WindowPixels(HWND window, int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
  HDC source = GetDC(window);
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so pixels run row after row from the top-left
  // corner.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, section);
  BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
  // GdiFlush completes the blit before the DIB bits are read; the top byte is masked off so only
  // RGB is compared.
  GdiFlush();
  const auto* words = static_cast<const uint32_t*>(bits);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = words[i] & 0xFFFFFFu;
  // The previous bitmap is selected back before the section is deleted, since a bitmap still
  // selected into a DC cannot be deleted.
  SelectObject(memory, previous);
  DeleteObject(section);
  DeleteDC(memory);
  ReleaseDC(window, source);
  return pixels;
}

}  // namespace wintest
