/*
 * Hosts the editor in a Win32 child window of a parent window that the host supplies. OpenWindow
 * registers the window class when no window exists yet and creates the window; its procedure ties
 * the window to the editor on WM_CREATE and then routes messages to HandleMessage. A timer at the
 * editor's redraw rate drives TimerStep, which either advances the text-entry state or invalidates
 * the dirty region so that WM_PAINT draws it and DrawScreen copies it from the back buffer. Text
 * entry uses a subclassed EDIT child whose handler only sets mEntryState; the next timer tick then
 * commits, cancels or closes the entry. The window count, the redraw rate and the class
 * registration are statics shared by every editor in the module.
 */
#include "editor/win32/IGraphicsWin.h"

#include <windows.h>
#include <commctrl.h>
#include <wininet.h>
#include <windowsx.h>

#include <cstring>

#include "core/IFxBase.h"
#include "editor/PngImageName.h"
#include "editor/win32/WinDialogs.h"
#include "editor/win32/WinKeys.h"
#include "editor/win32/WinPopupMenu.h"
#include "platform/Clipboard.h"
#include "platform/FatalAssert.h"
#include "platform/ModuleContaining.h"
#include "platform/ModuleHandle.h"
#include "platform/OpenUrl.h"
#include "platform/Paths.h"
#include "raster/RAS_Png.h"
#include "raster/RAS_SysBitmap.h"

namespace {

// Process-wide (per module): open editor windows, and the redraw rate of the
// editor that opened a window last. Touched on the user-interface thread only.
int sWindowCount = 0;
// This is the timer rate that WM_CREATE reads. OpenWindow sets it just before creating a window
// and uses 25 when FPS is not positive.
int sRedrawFps = 25;
// The class stays registered after its last window until it can be
// unregistered: not while that window is still being destroyed.
bool sClassRegistered = false;

// This is the longest entry text read back on commit; the buffer holds one more byte for the
// terminator.
constexpr int kEntryTextMax = 31;

HWND Wnd(void* handle) { return static_cast<HWND>(handle); }

// A module that is unloaded must leave no class behind: its procedure would
// be gone, and a reload at the same address would find the class taken.
void UnregisterClassIfUnused(void* module) {
  // UnregisterClassA fails while any window of the class still exists. In that case the flag stays
  // set and a later call tries again.
  if (sWindowCount == 0 && sClassRegistered &&
      UnregisterClassA(IGraphicsWin::kWindowClass, static_cast<HINSTANCE>(module))) {
    sClassRegistered = false;
  }
}


// Builds mouse modifiers from a message's key-state word. That word has no Alt bit, so Alt is read
// from the keyboard state, where a negative value means the key is down.
IMouseMod ModFromKeyState(WPARAM keys) {
  IMouseMod mod;
  mod.L = (keys & MK_LBUTTON) != 0;
  mod.R = (keys & MK_RBUTTON) != 0;
  mod.S = (keys & MK_SHIFT) != 0;
  mod.C = (keys & MK_CONTROL) != 0;
  mod.A = GetKeyState(VK_MENU) < 0;
  return mod;
}

COLORREF ColourRef(const IColor& colour) { return RGB(colour.R, colour.G, colour.B); }

}  // namespace

// The window procedures, with access to the editor behind each window.
struct IGraphicsWinProcedures {
  static LRESULT CALLBACK Window(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
      // Keep the editor with its window, start its timer, take the focus.
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      auto* editor = static_cast<IGraphicsWin*>(create->lpCreateParams);
      SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(editor));
      editor->mWnd = wnd;
      // The period is truncated to whole milliseconds: 25 fps gives 40 ms, and 60 fps gives 16 ms.
      SetTimer(wnd, IGraphicsWin::kTimerId, static_cast<UINT>(static_cast<int>(1000.0 / sRedrawFps)), nullptr);
      SetFocus(wnd);
      return 0;
    }
    auto* editor = reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
    // Messages that arrive before WM_CREATE, or for a window this editor has forgotten or
    // replaced, go to the default procedure.
    if (!editor || editor->mWnd != wnd) return DefWindowProcA(wnd, message, wParam, lParam);
    return static_cast<LRESULT>(editor->HandleMessage(wnd, message, wParam, lParam));
  }

  static LRESULT CALLBACK Entry(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND parent = GetParent(wnd);
    auto* editor = parent ? reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(parent, GWLP_USERDATA)) : nullptr;
    // The entry finds its editor through the parent's user data and forwards only while it is
    // still that editor's current entry.
    if (!editor || editor->mWnd != parent || editor->mEntryWnd != wnd) {
      return DefWindowProcA(wnd, message, wParam, lParam);
    }
    return static_cast<LRESULT>(editor->HandleEntryMessage(wnd, message, wParam, lParam));
  }
};

IGraphicsWin::IGraphicsWin(IFxBase* plug, int width, int height, int fps)
    : IGraphics(plug, width, height, fps) {
  mModule = platform::ThisModuleHandle();
  // When no module handle was recorded, the editor uses the module that contains this code, found
  // through a static's address.
  if (!mModule) mModule = platform::ModuleHandleContaining(reinterpret_cast<const void*>(&sWindowCount));
}

IGraphicsWin::~IGraphicsWin() {
  // Destroying the window drops the window count first, so the class can be unregistered
  // afterwards.
  CloseWindow();
  // A window the host destroyed may have kept the class registered.
  UnregisterClassIfUnused(mModule);
}

bool IGraphicsWin::AcceptsParentType(const char* type) const {
  // Only the exact string kParentType is accepted; a null type is refused.
  return type != nullptr && std::strcmp(type, kParentType) == 0;
}

int IGraphicsWin::OpenWindowCount() { return sWindowCount; }

// ---- Window ----

void* IGraphicsWin::OpenWindow(void* parentWindow) {
  HWND parent = Wnd(parentWindow);
  // A null parent, or one that is no longer a window, opens nothing.
  if (!parent || !IsWindow(parent)) return nullptr;
  int x = 0, y = 0, w = Width(), h = Height();
  if (mWnd) {
    // A re-opened window keeps its place and size in the parent.
    RECT r;
    GetWindowRect(Wnd(mWnd), &r);
    POINT topLeft = {r.left, r.top};
    ScreenToClient(GetParent(Wnd(mWnd)), &topLeft);
    x = topLeft.x;
    y = topLeft.y;
    w = r.right - r.left;
    h = r.bottom - r.top;
    // The old window is closed only after its geometry has been read, because closing clears mWnd.
    CloseWindow();
  }
  mParentWnd = parent;
  HINSTANCE instance = static_cast<HINSTANCE>(mModule);
  // The count is raised for the window about to exist, and each failure path below lowers it
  // again. The class is registered only when no window exists and none is registered yet.
  if (sWindowCount++ == 0 && !sClassRegistered) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = IGraphicsWinProcedures::Window;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassA(&windowClass)) {
      --sWindowCount;
      return nullptr;
    }
    sClassRegistered = true;
  }
  // This must be set before CreateWindowExA, because WM_CREATE is sent during creation and reads
  // it for the timer period.
  sRedrawFps = FPS() > 0 ? FPS() : 25;
  // Passing this as the creation parameter is what lets WM_CREATE store the editor in the window's
  // user data.
  HWND wnd = CreateWindowExA(0, kWindowClass, "IFx", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr,
                             instance, this);
  if (!wnd) {
    mWnd = nullptr;
    --sWindowCount;
    UnregisterClassIfUnused(mModule);
    return nullptr;
  }
  mWnd = wnd;
  // The first timer tick paints everything.
  MarkAllControlsDirty();
  // If the tooltip cannot be set up, tooltips are switched off rather than failing the open.
  if (TooltipsEnabled()) CreateTooltip();
  return mWnd;
}

void IGraphicsWin::CloseWindow() {
  if (!mWnd) return;
  // The tooltip is destroyed explicitly before the window that owns it.
  if (mTooltipWnd) DestroyWindow(Wnd(mTooltipWnd));
  mTooltipWnd = nullptr;
  mShowingTooltip = false;
  mTooltipIdx = -1;
  // Destroying the window ends in WM_NCDESTROY, which forgets it.
  DestroyWindow(Wnd(mWnd));
  // mWnd is still set only if WM_NCDESTROY did not reach HandleMessage; forgetting the window here
  // keeps the window count balanced.
  if (mWnd) ForgetWindow();
  // This editor has no window left now, so the class can go if no other editor has one.
  UnregisterClassIfUnused(mModule);
}

void IGraphicsWin::ForgetWindow() {
  // The entry, a child of the window, is destroyed with it.
  if (mEntryFont) DeleteObject(static_cast<HGDIOBJ>(mEntryFont));
  mEntryFont = nullptr;
  mEntryWnd = nullptr;
  mEditControl = nullptr;
  mEditParam = nullptr;
  mDefEditProc = 0;
  mEntryState = kEditNone;
  mTooltipWnd = nullptr;  // owned by the window: destroyed with it
  mShowingTooltip = false;
  mTooltipIdx = -1;
  mWnd = nullptr;
  // Pending presses are dropped with the window, so a later button-up without a press gives no
  // MouseUp.
  mPressDelivered[0] = mPressDelivered[1] = false;
  ReleaseMouseCapture();
  --sWindowCount;
  UnregisterClassIfUnused(mModule);  // fails while the window is still being destroyed
}

bool IGraphicsWin::DrawScreen(const IRect& r) {
  RAS_SysBitmap* back = GetBackBuffer();
  // With no window, or no back buffer with a device context, nothing is copied and false is
  // returned.
  if (!mWnd || !back || !back->GetDeviceContext()) return false;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(Wnd(mWnd), &paint);
  // Only rectangle r is copied, at the same position in the window as in the back buffer.
  BitBlt(dc, r.L, r.T, r.W(), r.H(), static_cast<HDC>(back->GetDeviceContext()), r.L, r.T, SRCCOPY);
  EndPaint(Wnd(mWnd), &paint);
  // The copy may be queued; the next drawing writes the pixels directly.
  GdiFlush();
  return true;
}

// ---- Messages ----

intptr_t IGraphicsWin::HandleMessage(void* handle, unsigned int message, uintptr_t wParam, intptr_t lParam) {
  HWND wnd = Wnd(handle);
  if (message == WM_NCDESTROY) {
    // Ours, or the host's with its parent window: either way it is gone.
    ForgetWindow();
    return DefWindowProcA(wnd, message, wParam, lParam);
  }
  const int x = GET_X_LPARAM(lParam);
  const int y = GET_Y_LPARAM(lParam);
  if (mEntryWnd && mEntryState == kEditEditing) {
    // While typing, a press in the editor throws the text away; everything
    // else waits, but the release of the press that opened the entry, which
    // ends that press's gesture.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
      mEntryState = kEditCancel;
      return 0;
    }
    if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) {
      ButtonUp(message, wParam, x, y);
      return 0;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
  }
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Focus changes are swallowed and never reach the default procedure.
      return 0;
    case WM_PAINT: {
      RECT r;
      // Only the invalid part is redrawn. If there is none, the window is validated so that
      // WM_PAINT does not repeat.
      if (GetUpdateRect(wnd, &r, FALSE)) {
        DrawRegion(IRect(r.left, r.top, r.right, r.bottom));
      } else {
        ValidateRect(wnd, nullptr);
      }
      return 0;
    }
    case WM_CLOSE:
      // This is handled without DefWindowProcA, and CloseWindow also clears the tooltip state and
      // may unregister the class.
      CloseWindow();
      return 0;
    case WM_KEYDOWN: {
      const int code = TranslateWinKey(static_cast<unsigned int>(wParam));
      // Keys that TranslateWinKey maps to a negative code, and keys KeyDown refuses, go to the
      // root window instead.
      if (code >= 0) {
        POINT p;
        // KeyDown needs a position, so the pointer is converted to window coordinates.
        GetCursorPos(&p);
        ScreenToClient(wnd, &p);
        if (KeyDown(p.x, p.y, code)) return 0;
      }
      // Keys the editor does not take are the host's.
      SendMessageA(GetAncestor(wnd, GA_ROOT), message, wParam, lParam);
      return DefWindowProcA(wnd, message, wParam, lParam);
    }
    case WM_KEYUP:
      SendMessageA(GetAncestor(wnd, GA_ROOT), message, wParam, lParam);
      return DefWindowProcA(wnd, message, wParam, lParam);
    case WM_TIMER:
      // Other timers are ignored.
      if (wParam == kTimerId) TimerStep();
      return 0;
    case WM_CTLCOLOREDIT: {
      if (!mEditControl) return 0;
      HDC dc = reinterpret_cast<HDC>(wParam);
      const ITextStyle& style = mEditControl->GetTextStyle();
      SetBkColor(dc, ColourRef(style.entryBackColor));
      SetTextColor(dc, ColourRef(style.entryTextColor));
      SetBkMode(dc, OPAQUE);
      // The brush paints the field beyond the text: in the entry's colour too.
      SetDCBrushColor(dc, ColourRef(style.entryBackColor));
      // DC_BRUSH is the stock brush whose colour SetDCBrushColor just set.
      return reinterpret_cast<intptr_t>(GetStockObject(DC_BRUSH));
    }
    case WM_MOUSEMOVE: {
      const IMouseMod mod = ModFromKeyState(wParam);
      if (mod.L || mod.R) {
        // A move with a button held is a drag. It is passed on only while this window holds the
        // capture and no entry is open.
        if (GetCapture() == wnd && !mEntryWnd) MouseDrag(x, y, mod);
        return 0;
      }
      if (MouseOver(x, y, mod)) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, wnd, HOVER_DEFAULT};
        // Leave tracking is requested on each move the editor reports. Hover tracking is added
        // only when the pointer reaches a different control with a non-negative index, and
        // WM_MOUSEHOVER later shows that control's tooltip.
        if (TooltipsEnabled() && GetMouseOver() != mTooltipIdx) {
          mTooltipIdx = GetMouseOver();
          if (mTooltipIdx >= 0) track.dwFlags |= TME_HOVER;
          HideTooltip();
        }
        TrackMouseEvent(&track);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      HideTooltip();
      if (mEntryWnd) {
        // The entry is open but not being typed in: apply it.
        mEntryState = kEditCommit;
        return 0;
      }
      ButtonDown(wnd, message, wParam, x, y);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      ButtonUp(message, wParam, x, y);
      return 0;
    case WM_LBUTTONDBLCLK:
      // A double click that the editor takes captures the pointer, so its release reaches this
      // window.
      if (MouseDoubleClick(x, y, ModFromKeyState(wParam))) SetCapture(wnd);
      return 0;
    case WM_MOUSEWHEEL: {
      if (mEntryWnd) {
        mEntryState = kEditCancel;
        return 0;
      }
      // Steps come from integer division: a delta of 240 gives 2 steps, and a delta of 60 gives 0.
      const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      RECT r;
      GetWindowRect(wnd, &r);  // the wheel's position is on the screen
      // The wheel's key-state word is turned into modifiers the same way as for the other mouse
      // messages.
      MouseWheel(x - r.left, y - r.top, ModFromKeyState(GET_KEYSTATE_WPARAM(wParam)), steps);
      return 0;
    }
    case WM_MOUSEHOVER: {
      // A tip is shown only when a tooltip window exists and the index recorded at the last hover
      // change is valid.
      IControl* control = mTooltipWnd && mTooltipIdx >= 0 ? GetControl(mTooltipIdx) : nullptr;
      const char* tip = control ? control->GetTooltip() : nullptr;
      if (tip) {
        FX_ASSERT(std::strlen(tip) < 80, "strlen(tooltip) < 80");
        TOOLINFOA tool = {};
        tool.cbSize = sizeof tool;
        tool.hwnd = wnd;
        tool.uId = reinterpret_cast<UINT_PTR>(wnd);
        tool.lpszText = const_cast<char*>(tip);
        // The one tool added in CreateTooltip is identified by the window handle. Its text is
        // replaced and then the tooltip is activated.
        SendMessageA(Wnd(mTooltipWnd), TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
        SendMessageA(Wnd(mTooltipWnd), TTM_ACTIVATE, TRUE, 0);
        mShowingTooltip = true;
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      HideTooltip();
      MouseOut();
      return 0;
    default:
      return DefWindowProcA(wnd, message, wParam, lParam);
  }
}

void IGraphicsWin::ButtonDown(void* wnd, unsigned int message, uintptr_t wParam, int x, int y) {
  SetFocus(Wnd(wnd));
  SetCapture(Wnd(wnd));
  // Index 0 is the left button and 1 the right; the middle button gives -1 and records no press.
  const int button = message == WM_LBUTTONDOWN ? 0 : message == WM_RBUTTONDOWN ? 1 : -1;
  if (button >= 0) mPressDelivered[button] = true;
  // ShowPopupMenu and ShowMessageBox set mInModal, so after MouseDown it tells whether this press
  // opened one of them.
  mInModal = false;
  MouseDown(x, y, ModFromKeyState(wParam));
  // The method also stops if handling the press closed the window.
  if (!mInModal || !mWnd) return;
  // A menu or message box opened by this press may have taken its release:
  // then the gesture ends here, at the press position, so the host gets its
  // end notice.
  mInModal = false;
  const int key = button == 0 ? VK_LBUTTON : VK_RBUTTON;
  // A non-negative GetAsyncKeyState means the button is already up, so the modal loop consumed its
  // release. A middle press is never ended here.
  if (button >= 0 && GetAsyncKeyState(key) >= 0) {
    ReleaseCapture();
    mPressDelivered[button] = false;
    // The synthesized release carries no modifiers.
    MouseUp(x, y, ModFromKeyState(0));
  }
}

void IGraphicsWin::ButtonUp(unsigned int message, uintptr_t wParam, int x, int y) {
  // Only left and right releases reach this method, so anything not left counts as right.
  const int button = message == WM_LBUTTONUP ? 0 : 1;
  ReleaseCapture();
  // A release without a recorded press is dropped. This covers a press that ButtonDown already
  // ended, or one that never reached this window.
  if (!mPressDelivered[button]) return;
  mPressDelivered[button] = false;
  MouseUp(x, y, ModFromKeyState(wParam));
}

void IGraphicsWin::TimerStep() {
  // While an entry exists, a pending state is handled instead of drawing on this tick.
  if (mEntryWnd && mEntryState != kEditNone) {
    switch (mEntryState) {
      case kEditCancel:
        CloseTextEntry();
        return;
      case kEditCommit:
        CommitEntryText();
        return;
      default:  // update: the repaint around the entry is done
        mEntryState = kEditNone;
        return;
    }
  }
  IRect update;
  if (ShowControlBounds()) {
    update = GetDrawRect();
  } else if (!CollectDirtyRect(update)) {
    return;
  }
  HWND wnd = Wnd(mWnd);
  RECT r = {update.L, update.T, update.R, update.B};
  // Invalidating without erasing and then calling UpdateWindow makes WM_PAINT draw the region now.
  InvalidateRect(wnd, &r, FALSE);
  if (mEntryWnd && mEditControl) {
    // The entry covers its control: leave that part alone.
    const IRect& covered = mEditControl->GetRect();
    RECT c = {covered.L, covered.T, covered.R, covered.B};
    ValidateRect(wnd, &c);
    UpdateWindow(wnd);
    // kEditUpdate makes the next tick only reset the state, which skips one round of drawing.
    mEntryState = kEditUpdate;
    return;
  }
  UpdateWindow(wnd);
}

// ---- Text entry ----

void IGraphicsWin::CreateTextEntry(IControl* control, const ITextStyle& style, const IRect& rect,
                                   const char* text, IFxParam* param) {
  // Only one entry can exist at a time, and only with an open window and a control.
  if (!control || mEntryWnd || !mWnd) return;
  DWORD align = ES_CENTER;
  if (style.align == ITextStyle::AlignLeft) align = ES_LEFT;
  if (style.align == ITextStyle::AlignRight) align = ES_RIGHT;
  // The entry covers rect inclusively, so its size is one more than the difference of the edges: L
  // 10 and R 59 give a width of 50.
  HWND entry = CreateWindowExA(0, "EDIT", text ? text : "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | align,
                               rect.L, rect.T, rect.R - rect.L + 1, rect.B - rect.T + 1, Wnd(mWnd),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEntryId)),
                               static_cast<HINSTANCE>(mModule), nullptr);
  if (!entry) return;
  // The font height is the style's size in logical units; bold and italic come from the style
  // bits.
  HFONT font = CreateFontA(style.size, 0, 0, 0, (style.style & ITextStyle::StyleBold) ? FW_BOLD : FW_DONTCARE,
                           (style.style & ITextStyle::StyleItalic) != 0, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, style.face);
  mEntryFont = font;
  if (font) SendMessageA(entry, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  // The control caps the typed length. Selecting all of the initial text makes typing replace it.
  SendMessageA(entry, EM_LIMITTEXT, static_cast<WPARAM>(control->GetTextEntryLength()), 0);
  SendMessageA(entry, EM_SETSEL, 0, -1);
  mEntryWnd = entry;
  mEditControl = control;
  mEditParam = param;
  // Subclassed before it takes the focus, so the focus notice sets the state.
  mDefEditProc = SetWindowLongPtrA(entry, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(IGraphicsWinProcedures::Entry));
  SetFocus(entry);
}

// This only marks the entry; the next timer tick closes it.
void IGraphicsWin::EndTextEntry() { mEntryState = kEditCancel; }

void IGraphicsWin::CommitEntryText() {
  char text[kEntryTextMax + 1] = {};
  // At most kEntryTextMax characters are read; longer text is cut off.
  GetWindowTextA(Wnd(mEntryWnd), text, sizeof text);
  IControl* control = mEditControl;
  IFxParam* param = mEditParam;
  // The control and parameter are saved before CloseTextEntry clears them, and the entry is
  // already closed when CommitTextEntry runs.
  CloseTextEntry();
  IGraphics::CommitTextEntry(control, param, text);
}

void IGraphicsWin::CloseTextEntry() {
  if (!mEntryWnd) return;
  HWND entry = Wnd(mEntryWnd);
  // The EDIT procedure is restored before destruction, so the entry's last messages bypass
  // HandleEntryMessage.
  SetWindowLongPtrA(entry, GWLP_WNDPROC, static_cast<LONG_PTR>(mDefEditProc));
  mEntryWnd = nullptr;
  DestroyWindow(entry);
  if (mEntryFont) DeleteObject(static_cast<HGDIOBJ>(mEntryFont));
  mEntryFont = nullptr;
  mEditControl = nullptr;
  mEditParam = nullptr;
  mDefEditProc = 0;
  mEntryState = kEditNone;
}

intptr_t IGraphicsWin::HandleEntryMessage(void* handle, unsigned int message, uintptr_t wParam, intptr_t lParam) {
  HWND entry = Wnd(handle);
  const WNDPROC standard = reinterpret_cast<WNDPROC>(mDefEditProc);
  // Any message to the entry hides a tooltip that is showing.
  HideTooltip();
  switch (message) {
    case WM_SETFOCUS:
      // Gaining focus means typing has begun; losing focus commits on the next tick.
      mEntryState = kEditEditing;
      break;
    case WM_KILLFOCUS:
      mEntryState = kEditCommit;
      break;
    case WM_GETDLGCODE: {
      LRESULT code = CallWindowProcA(standard, entry, message, wParam, lParam);
      const MSG* query = reinterpret_cast<const MSG*>(lParam);
      // With no parameter, the entry claims Return, so a dialog-style host passes the key to it
      // instead of handling it.
      if (!mEditParam && query && query->message == WM_KEYDOWN && query->wParam == VK_RETURN) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        mEntryState = kEditCommit;
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        mEntryState = kEditCancel;
        return 0;
      }
      break;
    case WM_CHAR:
      // Return and Escape were handled as keys; their characters would only
      // put a line break (or a beep) into the one-line entry.
      if (wParam == '\r' || wParam == '\n' || wParam == 0x1B) return 0;
      // For a parameter entry, characters the parameter refuses are dropped. Backspace always
      // passes so that text can be deleted.
      if (mEditParam && wParam != VK_BACK &&
          !IGraphics::TextEntryAcceptsChar(mEditParam, static_cast<char>(wParam))) {
        return 0;
      }
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == 1) {
        mEntryState = kEditCommit;
        return 0;
      }
      break;
    default:
      break;
  }
  // Everything not swallowed goes to the EDIT control's own procedure.
  return CallWindowProcA(standard, entry, message, wParam, lParam);
}

// ---- Pop-up menu ----

IPopupMenu* IGraphicsWin::ShowPopupMenu(IPopupMenu* menu, const IRect& rect) {
  // The editor's capture ends here, and the system capture is released below.
  ReleaseMouseCapture();
  if (!menu || !mWnd) return nullptr;
  // This marks the modal step for ButtonDown.
  mInModal = true;
  HWND wnd = Wnd(mWnd);
  ::ReleaseCapture();  // the menu tracks the pointer itself
  IPopupMenu* chosen = nullptr;
  {
    WinPopupMenu platformMenu(menu);
    if (platformMenu.Handle()) {
      POINT corner = {rect.L, rect.B};
      ClientToScreen(wnd, &corner);
      if (TrackPopupMenu(static_cast<HMENU>(platformMenu.Handle()), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON,
                         corner.x, corner.y, 0, wnd, nullptr)) {
        // The choice arrives as a command message in our queue.
        MSG command;
        // A notification word of 0 marks a menu command. Its low word is the item id, which Choose
        // maps back to the menu.
        if (PeekMessageA(&command, wnd, WM_COMMAND, WM_COMMAND, PM_REMOVE) && HIWORD(command.wParam) == 0) {
          chosen = platformMenu.Choose(LOWORD(command.wParam));
        }
      }
    }
  }
  // The whole window is repainted after the menu closes.
  InvalidateRect(wnd, nullptr, FALSE);
  return chosen;
}

// ---- Resizing ----

void IGraphicsWin::Resize(int w, int h) {
  if (w == Width() && h == Height()) return;
  // The deltas are taken before IGraphics::Resize changes Width and Height: going from 400x300 to
  // 500x320 gives dw 100 and dh 20.
  const int dw = w - Width(), dh = h - Height();
  IGraphics::Resize(w, h);
  if (!mWnd) return;
  HWND wnd = Wnd(mWnd);
  // Grows a window's outer size by the deltas and keeps its position and z-order.
  auto grow = [dw, dh](HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    SetWindowPos(window, nullptr, 0, 0, r.right - r.left + dw, r.bottom - r.top + dh,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  grow(wnd);
  // A window counts as a child only if it has WS_CHILD and lacks the MDI child style, so growth
  // stops at an MDI child.
  auto isChild = [](HWND window) {
    return (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) && !(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_MDICHILD);
  };
  // VST3 hosts size their own frame.
  IFxBase* plug = GetPlug();
  const bool hostSizesFrame = plug && plug->GetHostFormat() == HostFormatVst3;
  // Outside VST3, the parent grows by the same deltas, and so does the grandparent when the parent
  // is itself a child. Growth goes at most two levels up.
  if (isChild(wnd) && !hostSizesFrame) {
    HWND parent = GetParent(wnd);
    if (parent) {
      grow(parent);
      HWND grandParent = isChild(parent) ? GetParent(parent) : nullptr;
      if (grandParent) grow(grandParent);
    }
  }
  InvalidateRect(wnd, nullptr, FALSE);
}

// ---- Tooltips (off in this effect) ----

void IGraphicsWin::CreateTooltip() {
  // ICC_TAB_CLASSES covers the tooltip control class.
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_TAB_CLASSES};
  HINSTANCE instance = static_cast<HINSTANCE>(mModule);
  HWND tooltip = InitCommonControlsEx(&classes)
                     ? CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, TTS_NOPREFIX | TTS_ALWAYSTIP,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Wnd(mWnd),
                                       nullptr, instance, nullptr)
                     : nullptr;
  TOOLINFOA tool = {};
  tool.cbSize = sizeof tool;
  // TTF_IDISHWND makes the whole editor window one tool, and TTF_SUBCLASS lets the tooltip watch
  // that window's mouse messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = Wnd(mWnd);
  tool.uId = reinterpret_cast<UINT_PTR>(mWnd);
  tool.hinst = instance;
  tool.lpszText = const_cast<char*>("");  // set when shown
  // If the tooltip cannot be created or the tool cannot be added, tooltips are turned off for this
  // editor.
  if (!tooltip || !SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool))) {
    if (tooltip) DestroyWindow(tooltip);
    EnableTooltips(false);
    return;
  }
  mTooltipWnd = tooltip;
}

void IGraphicsWin::HideTooltip() {
  if (!mShowingTooltip || !mTooltipWnd) return;
  SendMessageA(Wnd(mTooltipWnd), TTM_ACTIVATE, FALSE, 0);
  mShowingTooltip = false;
}

// ---- Services ----

void* IGraphicsWin::MainWindow() { return mMainWindow.Find(mWnd); }

int IGraphicsWin::ShowMessageBox(const char* text, const char* caption, int type) {
  // This marks the modal step, so ButtonDown can end a press whose release the message box took.
  mInModal = true;
  // A null text or caption is shown as empty; the result is the button the user chose.
  return MessageBoxA(Wnd(MainWindow()), text ? text : "", caption ? caption : "", static_cast<UINT>(type));
}

bool IGraphicsWin::OpenURL(const char* url, const char* windowTitle, const char* confirmMsg, const char* errMsg) {
  // When a confirmation message is given, any answer but Yes cancels.
  if (confirmMsg && *confirmMsg && ShowMessageBox(confirmMsg, windowTitle, MB_YESNO) != IDYES) return false;
  DWORD state = 0;
  // Opening is tried only when the system reports a connection. Otherwise, or if opening fails,
  // the error message is shown when one is given.
  if (InternetGetConnectedState(&state, 0) && platform::OpenUrl(url)) return true;
  if (errMsg && *errMsg) ShowMessageBox(errMsg, windowTitle, MB_OK);
  return false;
}

void IGraphicsWin::HostPath(std::string& path) { path = platform::HostPath(); }
void IGraphicsWin::PluginPath(std::string& path) { path = platform::PluginPath(); }
void IGraphicsWin::DesktopPath(std::string& path) { path = platform::DesktopPath(); }
void IGraphicsWin::AppDataPath(std::string& path, bool system) { path = platform::AppDataPath(system); }
void IGraphicsWin::UserAppDataPath(std::string& path) { path = platform::AppDataPath(false); }

void IGraphicsWin::PromptForFile(std::string& file, int action, std::string& folder, const char* extensions) {
  WinPromptForFile(mWnd, file, action, folder, extensions);
}

bool IGraphicsWin::PromptForColor(IColor& color, const char* prompt) {
  // The 16 custom colours live as long as the editor, so custom choices stay between prompts.
  if (!mCustomColours) mCustomColours = std::make_unique<uint32_t[]>(16);
  // The colour is packed as 0xRRGGBB: R 255, G 128, B 0 gives 0xFF8000.
  uint32_t rgb = uint32_t(color.R) << 16 | uint32_t(color.G) << 8 | uint32_t(color.B);
  if (!WinPromptForColor(mWnd, rgb, prompt, mCustomColours.get())) return false;
  // The colour is unpacked only when the prompt returns true; on cancel it is left unchanged.
  color.R = static_cast<int>((rgb >> 16) & 0xFF);
  color.G = static_cast<int>((rgb >> 8) & 0xFF);
  color.B = static_cast<int>(rgb & 0xFF);
  return true;
}

bool IGraphicsWin::GetClipboardText(std::string& text) { return platform::GetClipboardText(text); }

void IGraphicsWin::HideCursor() {
  // ShowCursor keeps a display counter, so a second hide is ignored rather than nesting it.
  if (mCursorHidden) return;
  POINT p;
  GetCursorPos(&p);
  mHiddenMousePointX = p.x;
  mHiddenMousePointY = p.y;
  ::ShowCursor(FALSE);
  mCursorHidden = true;
}

void IGraphicsWin::ShowCursor() {
  if (!mCursorHidden) return;
  // The pointer returns to where it was when hidden, in screen coordinates.
  SetCursorPos(mHiddenMousePointX, mHiddenMousePointY);
  ::ShowCursor(TRUE);
  mCursorHidden = false;
}

RAS_IBitmap* IGraphicsWin::LoadPlatformBitmap(int id, const char* name) {
  // Names that are not PNG give null; PNG names load resource id from mModule.
  if (!IsPngImageName(name)) return nullptr;
  return RAS_LoadPngResource(mModule, id);
}
