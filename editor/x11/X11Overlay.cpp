/*
 * Shared pieces for the editor's pop-up windows: measuring and framing helpers for drawing into a
 * memory bitmap, creation of an override-redirect window, and a poll-based loop that alternates
 * serving the X connection with a periodic tick.
 */
#include "editor/x11/X11Overlay.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

#include "raster/RAS_Blit.h"
#include "raster/RAS_CachedFont.h"
#include "raster/RAS_MemBitmap.h"

namespace X11Overlay {

namespace {

// A steady clock, so changes to the wall clock cannot stall or rush the ticks.
long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int TextWidth(RAS_CachedFont* font, const std::string& text) {
  if (!font || text.empty()) return 0;
  RAS_Rect rect;
  // With the measure flag and no bitmap, DrawText is used here only to fill rect with the text's
  // extent.
  font->DrawText(nullptr, text.c_str(), -1, &rect, RAS_TextMeasure | RAS_TextSingleLine);
  return rect.R - rect.L;
}

void DrawFrame(RAS_MemBitmap* bitmap, int l, int t, int r, int b, uint32_t colour) {
  RAS_DrawLine(bitmap, l, t, r, t, colour, 1.0f, RAS_BlitCopy, false);
  RAS_DrawLine(bitmap, l, b, r, b, colour, 1.0f, RAS_BlitCopy, false);
  RAS_DrawLine(bitmap, l, t, l, b, colour, 1.0f, RAS_BlitCopy, false);
  RAS_DrawLine(bitmap, r, t, r, b, colour, 1.0f, RAS_BlitCopy, false);
}

Window CreateWindow(Display* display, int x, int y, int width, int height, long eventMask,
                    const char* windowType) {
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes = {};
  // Override-redirect keeps the window manager from moving or decorating the window.
  attributes.override_redirect = True;
  // The alpha byte is dropped to form the pixel value the server paints before the first draw.
  attributes.background_pixel = kBackground & 0xFFFFFFu;
  attributes.border_pixel = 0;
  attributes.event_mask = eventMask;
  const Window window = XCreateWindow(
      display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
      static_cast<unsigned>(height), 0, DefaultDepth(display, screen), InputOutput,
      DefaultVisual(display, screen), CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWEventMask,
      &attributes);
  const Atom typeProperty = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  Atom type = XInternAtom(display, windowType, False);
  XChangeProperty(display, window, typeProperty, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  return window;
}

void RunModalLoop(Display* display, int tickIntervalMs, const std::function<bool()>& serve,
                  const std::function<void()>& tick) {
  const int interval = tickIntervalMs > 0 ? tickIntervalMs : 40;
  long long nextTick = NowMs() + interval;
  const int fd = ConnectionNumber(display);
  // serve runs first, before any wait, and again after every wake-up, whether for input or for the
  // tick.
  while (!serve()) {
    const long long now = NowMs();
    if (now >= nextTick) {
      if (tick) tick();
      nextTick = now + interval;
    }
    pollfd watch = {fd, POLLIN, 0};
    // Sleeps until input arrives or the next tick is due, for at least 1 ms so the wait never
    // becomes a non-blocking poll.
    poll(&watch, 1, static_cast<int>(std::max<long long>(1, nextTick - NowMs())));
  }
}

}  // namespace X11Overlay
