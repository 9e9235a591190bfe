/*
 * Shows a modal message box in an override-redirect window and returns the answer of the button
 * chosen. Run lays the box out from the wrapped text, centres it on the given point within the
 * screen, grabs pointer and keyboard, then hands a serve callback to X11Overlay::RunModalLoop.
 * That callback drains the event queue into HandleEvent and HandleKey until Finish sets mDone and
 * mAnswer. Draw repaints the whole window from the member state (lines, buttons, mFocused,
 * mPressed) into a memory bitmap and puts it on the surface. The static helpers derive the button
 * set, the default focus and the Escape or close answers from bits 0–3 and 8–11 of the type.
 */
#include "editor/x11/X11MessageBox.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "editor/x11/X11Overlay.h"
#include "editor/x11/X11Surface.h"
#include "editor/x11/X11TextWrap.h"
#include "raster/RAS_Blit.h"
#include "raster/RAS_CachedFont.h"
#include "raster/RAS_MemBitmap.h"

namespace {

using X11Overlay::DrawFrame;
using X11Overlay::kBackground;
using X11Overlay::kBorder;
using X11Overlay::kText;
using X11Overlay::TextWidth;

// The editor's look, as in the pop-up menu, with the box's own shades.
constexpr uint32_t kCaptionBar = 0xFF2E3236u;
constexpr uint32_t kButtonFace = 0xFF363A40u;
constexpr uint32_t kButtonPressed = 0xFF2A4560u;
constexpr uint32_t kFocus = X11Overlay::kHighlight;

constexpr int kWidth = 320;
constexpr int kPadding = 14;
constexpr int kCaptionHeight = 24;
constexpr int kLineHeight = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 8;

}  // namespace

// ---- Button sets ----

std::vector<int> X11MessageBox::Buttons(int type) {
  // Only the low four bits pick the set; any value without a case gets a lone OK button, so the
  // list is never empty.
  switch (type & 0xF) {
    case kOkCancel: return {kOk, kCancel};
    case kAbortRetryIgnore: return {kAbort, kRetry, kIgnore};
    case kYesNoCancel: return {kYes, kNo, kCancel};
    case kYesNo: return {kYes, kNo};
    case kRetryCancel: return {kRetry, kCancel};
    case kCancelTryContinue: return {kCancel, kTryAgain, kContinue};
    default: return {kOk};
  }
}

int X11MessageBox::DefaultButton(int type) {
  // Bits 8–11 give the focused index; an index past the end of the set falls back to the first
  // button, so 2 on a two-button set gives 0.
  const int index = (type >> 8) & 0xF;
  return index < static_cast<int>(Buttons(type).size()) ? index : 0;
}

int X11MessageBox::EscapeAnswer(int type) {
  const std::vector<int> buttons = Buttons(type);
  // Escape picks OK on a one-button box, otherwise Cancel, otherwise No; a set with neither, such
  // as Abort/Retry/Ignore, gives 0, which HandleKey reads as "Escape does nothing".
  if (buttons.size() == 1) return kOk;
  for (int answer : buttons)
    if (answer == kCancel) return kCancel;
  for (int answer : buttons)
    if (answer == kNo) return kNo;
  return 0;
}

int X11MessageBox::CloseAnswer(int type) {
  const int escape = EscapeAnswer(type);
  // Closing without a choice (connection lost or box abandoned) must still give an answer, so
  // where Escape has none the answer is Abort.
  return escape != 0 ? escape : kAbort;
}

const char* X11MessageBox::Label(int answer) {
  switch (answer) {
    case kOk: return "OK";
    case kCancel: return "Cancel";
    case kAbort: return "Abort";
    case kRetry: return "Retry";
    case kIgnore: return "Ignore";
    case kYes: return "Yes";
    case kNo: return "No";
    case kTryAgain: return "Try Again";
    case kContinue: return "Continue";
    default: return "";
  }
}

// ---- Layout ----

int X11MessageBox::WindowHeight(int lineCount) {
  // Caption, padding, text rows (at least one even for empty text), padding, button row, padding:
  // 3 lines give 24+14+48+14+24+14 = 138.
  return kCaptionHeight + kPadding + std::max(lineCount, 1) * kLineHeight + kPadding +
         kButtonHeight + kPadding;
}

IRect X11MessageBox::ButtonRect(int windowWidth, int windowHeight, int count, int index) {
  // Right-aligned in one row at the bottom.
  const int right = windowWidth - kPadding - (count - 1 - index) * (kButtonWidth + kButtonGap);
  const int top = windowHeight - kPadding - kButtonHeight;
  return IRect(right - kButtonWidth, top, right, top + kButtonHeight);
}

// ---- The window ----

X11MessageBox::X11MessageBox(Display* display, RAS_CachedFont* font)
    : mDisplay(display), mFont(font), mSurface(std::make_unique<X11Surface>()) {}

X11MessageBox::~X11MessageBox() {
  if (!mConnectionAlive) {
    // A dead connection takes no more requests, not even the surface's
    // clean-up; its resources went with the connection.
    mSurface.release();
    return;
  }
  // After a normal Run on a live connection mWindow is already 0, so nothing is sent here.
  if (mWindow) {
    mSurface->Destroy();
    XDestroyWindow(mDisplay, mWindow);
    XFlush(mDisplay);
  }
}

int X11MessageBox::Run(const char* text, const char* caption, int type, int centreX, int centreY,
                       int tickIntervalMs, const std::function<void()>& tick,
                       const std::function<void(XEvent&)>& other,
                       const std::function<bool()>& abandoned) {
  const int screen = DefaultScreen(mDisplay);
  Visual* visual = DefaultVisual(mDisplay, screen);
  const int depth = DefaultDepth(mDisplay, screen);
  // Without a visual the surface can handle, no box is shown and 0 (no answer) is returned.
  if (!X11Surface::VisualMatches(visual, depth)) return 0;

  mType = type;
  mButtons = Buttons(type);
  mFocused = DefaultButton(type);
  mCaption = caption ? caption : "";
  // Lines are wrapped to the width inside the padding, measured in the box's own font.
  mLines = WrapText(text ? text : "", kWidth - 2 * kPadding,
                    [this](const std::string& piece) { return TextWidth(mFont, piece); });
  mWidth = kWidth;
  mHeight = WindowHeight(static_cast<int>(mLines.size()));
  // A text too long for the screen shows as much as fits.
  const int screenWidth = DisplayWidth(mDisplay, screen);
  const int screenHeight = DisplayHeight(mDisplay, screen);
  // Height is cut to the screen but never below a one-line box: 40 lines give 730, cut to 600 on a
  // 600-pixel screen; Draw then skips the lines that would reach the buttons.
  mHeight = std::min(mHeight, std::max(WindowHeight(1), screenHeight));
  // Centred on the given point, then pushed back onto the screen with the left and top edges
  // winning: centreX 100 gives x = 0.
  const int x = std::max(0, std::min(centreX - mWidth / 2, screenWidth - mWidth));
  const int y = std::max(0, std::min(centreY - mHeight / 2, screenHeight - mHeight));

  mWindow = X11Overlay::CreateWindow(mDisplay, x, y, mWidth, mHeight,
                                     ExposureMask | ButtonPressMask | ButtonReleaseMask |
                                         KeyPressMask,
                                     "_NET_WM_WINDOW_TYPE_DIALOG");
  mPixels = std::make_unique<RAS_MemBitmap>(mWidth, mHeight);
  // Bitmap and surface have the window's size; Draw fills the bitmap and puts it on the surface
  // before the first sync.
  mSurface->Create(mDisplay, mWindow, visual, depth, mWidth, mHeight, false);
  XMapRaised(mDisplay, mWindow);
  Draw();
  XSync(mDisplay, False);

  // Modal: presses outside the box go nowhere, and the keys are ours. All
  // input is reported to the box, even over the editor's window (which
  // would take the keys under the pointer otherwise). The grabs fail only
  // while another client holds one; the box still works with the mouse
  // then and takes the focus for the keys.
  const bool pointerGrabbed =
      XGrabPointer(mDisplay, mWindow, False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                   GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
  const bool keyboardGrabbed =
      XGrabKeyboard(mDisplay, mWindow, False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
      GrabSuccess;
  if (!keyboardGrabbed) XSetInputFocus(mDisplay, mWindow, RevertToParent, CurrentTime);
  // Named only now: whoever finds the box by its name finds it ready for
  // input.
  XStoreName(mDisplay, mWindow, kWindowName);
  XSync(mDisplay, False);

  mDone = false;
  mAnswer = 0;
  // The loop holds control until Finish runs; tick and other keep the editor drawing and receiving
  // its own events meanwhile.
  X11Overlay::RunModalLoop(
      mDisplay, tickIntervalMs,
      [&] {
        // Xlib ends the process when it reads the end of a connection, so
        // the end is looked for first, on the socket itself.
        if (ServerClosedConnection()) {
          mConnectionAlive = false;
          Finish(CloseAnswer(type));
          return true;
        }
        // Draining stops at the answer, so events after it stay in Xlib's queue for the caller.
        while (!mDone && XPending(mDisplay)) {
          XEvent event;
          XNextEvent(mDisplay, &event);
          HandleEvent(event, other);
        }
        // An abandoned box ends with the same answer as a closed window.
        if (!mDone && abandoned && abandoned()) Finish(CloseAnswer(type));
        return mDone;
      },
      tick);

  // On a lost connection no request is sent; the grabs and the window went with it.
  if (mConnectionAlive) {
    if (keyboardGrabbed) XUngrabKeyboard(mDisplay, CurrentTime);
    if (pointerGrabbed) XUngrabPointer(mDisplay, CurrentTime);
    mSurface->Destroy();
    XDestroyWindow(mDisplay, mWindow);
    mWindow = 0;
    XFlush(mDisplay);
  }
  return mAnswer;
}

bool X11MessageBox::ServerClosedConnection() const {
  char byte = 0;
  // MSG_PEEK leaves the byte for Xlib to read, and MSG_DONTWAIT keeps the check from blocking when
  // nothing has arrived.
  const ssize_t got = recv(ConnectionNumber(mDisplay), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  // A zero-byte read is the orderly end of the connection; any error other than "nothing yet" or
  // an interruption counts as closed too.
  if (got == 0) return true;
  return got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

void X11MessageBox::Finish(int answer) {
  // Only records the answer; the serve callback sees mDone and ends the loop.
  mAnswer = answer;
  mDone = true;
}

void X11MessageBox::Draw() {
  RAS_MemBitmap* bitmap = mPixels.get();
  // Each draw repaints everything from state, so any change of focus or press just calls Draw
  // again.
  RAS_FillRectangle(bitmap, 0, 0, mWidth, mHeight, kBackground, 1.0f, RAS_BlitCopy);
  RAS_FillRectangle(bitmap, 0, 0, mWidth, kCaptionHeight, kCaptionBar, 1.0f, RAS_BlitCopy);
  RAS_DrawLine(bitmap, 0, kCaptionHeight, mWidth - 1, kCaptionHeight, kBorder, 1.0f,
               RAS_BlitCopy, false);
  if (mFont) {
    mFont->SetTextColor(kText);
    RAS_Rect rect;
    rect.L = kPadding;
    rect.T = 0;
    rect.R = mWidth - kPadding;
    rect.B = kCaptionHeight;
    mFont->DrawText(bitmap, mCaption.c_str(), -1, &rect, RAS_TextVCenter | RAS_TextSingleLine);
    // Text stops one padding above the button row; with height 138 that is 86, so lines at 38, 54
    // and 70 fit and a fourth would not.
    const int textBottom = ButtonRect(mWidth, mHeight, 1, 0).T - kPadding;
    int top = kCaptionHeight + kPadding;
    for (const std::string& line : mLines) {
      if (top + kLineHeight > textBottom) break;
      rect.T = top;
      rect.B = top + kLineHeight;
      mFont->DrawText(bitmap, line.c_str(), -1, &rect, RAS_TextVCenter | RAS_TextSingleLine);
      top += kLineHeight;
    }
  }
  const int count = static_cast<int>(mButtons.size());
  for (int i = 0; i < count; ++i) {
    const IRect r = ButtonRect(mWidth, mHeight, count, i);
    // The pressed fill and the doubled focus frame can show on different buttons.
    RAS_FillRectangle(bitmap, r.L, r.T, r.W(), r.H(), i == mPressed ? kButtonPressed : kButtonFace,
                      1.0f, RAS_BlitCopy);
    DrawFrame(bitmap, r.L, r.T, r.R - 1, r.B - 1, i == mFocused ? kFocus : kBorder);
    if (i == mFocused) DrawFrame(bitmap, r.L + 1, r.T + 1, r.R - 2, r.B - 2, kFocus);
    if (mFont) {
      mFont->SetTextColor(kText);
      RAS_Rect rect;
      rect.L = r.L;
      rect.T = r.T;
      rect.R = r.R;
      rect.B = r.B;
      mFont->DrawText(bitmap, Label(mButtons[static_cast<size_t>(i)]), -1, &rect,
                      RAS_TextCenter | RAS_TextVCenter | RAS_TextSingleLine);
    }
  }
  DrawFrame(bitmap, 0, 0, mWidth - 1, mHeight - 1, kBorder);
  mSurface->Put(bitmap->GetPixels(), bitmap->GetRowSpan(), 0, 0, mWidth, mHeight);
}

// Returns the index into mButtons under window coordinates, or -1 over no button.
int X11MessageBox::ButtonAt(int x, int y) const {
  const int count = static_cast<int>(mButtons.size());
  for (int i = 0; i < count; ++i)
    if (ButtonRect(mWidth, mHeight, count, i).Contains(x, y)) return i;
  return -1;
}

void X11MessageBox::HandleEvent(XEvent& event, const std::function<void(XEvent&)>& other) {
  if (event.xany.window != mWindow) {
    // Events for other windows, such as the editor's, go to other so it keeps being served while
    // the box is open.
    if (other) other(event);
    return;
  }
  switch (event.type) {
    case Expose:
      // Only the last of a burst of Expose events repaints, as Draw covers the whole window.
      if (event.xexpose.count == 0) Draw();
      return;
    case ButtonPress:
      if (event.xbutton.button != Button1) return;
      // A press off every button sets mPressed to -1, so its release chooses nothing; a press on a
      // button also moves the focus there.
      mPressed = ButtonAt(event.xbutton.x, event.xbutton.y);
      if (mPressed >= 0) mFocused = mPressed;
      Draw();
      return;
    case ButtonRelease: {
      // Only a release over the button its press began on chooses; the
      // release of the press that opened the box chooses nothing.
      if (event.xbutton.button != Button1) return;
      const int pressed = mPressed;
      mPressed = -1;
      if (pressed >= 0 && ButtonAt(event.xbutton.x, event.xbutton.y) == pressed) {
        Finish(mButtons[static_cast<size_t>(pressed)]);
        return;
      }
      Draw();
      return;
    }
    case KeyPress: HandleKey(event.xkey); return;
    default: return;
  }
}

void X11MessageBox::HandleKey(XKeyEvent& key) {
  // Index 0 is the unshifted keysym, so Shift is read from the state instead.
  const KeySym symbol = XLookupKeysym(&key, 0);
  const int count = static_cast<int>(mButtons.size());
  const bool backwards = (key.state & ShiftMask) != 0;
  switch (symbol) {
    case XK_Return:
    case XK_KP_Enter:
    // Return, Enter and Space answer with the focused button; mFocused stays a valid index because
    // DefaultButton and the wrapping steps below keep it in range.
    case XK_space: Finish(mButtons[static_cast<size_t>(mFocused)]); return;
    case XK_Escape: {
      const int answer = EscapeAnswer(mType);
      if (answer != 0) Finish(answer);
      return;
    }
    case XK_Tab:
    case XK_ISO_Left_Tab:
      // Adding count−1 steps back modulo count: with three buttons and focus on 0, Shift+Tab gives
      // 2. ISO_Left_Tab, which some layouts send for Shift+Tab, also goes back.
      mFocused = (mFocused + (backwards || symbol == XK_ISO_Left_Tab ? count - 1 : 1)) % count;
      break;
    case XK_Left:
    case XK_KP_Left: mFocused = (mFocused + count - 1) % count; break;
    case XK_Right:
    case XK_KP_Right: mFocused = (mFocused + 1) % count; break;
    default: return;
  }
  Draw();
}
