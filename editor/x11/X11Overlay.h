#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <string>

class RAS_CachedFont;
class RAS_MemBitmap;

// What the editor's own pop-up windows (menus and message boxes) share: their
// look, the override-redirect window they live in, and the modal loop that
// serves them while the editor keeps ticking.
namespace X11Overlay {

// The editor's look: dark panel, light text, a muted blue highlight.
constexpr uint32_t kBackground = 0xFF232528u;
constexpr uint32_t kBorder = 0xFF5B6168u;
constexpr uint32_t kHighlight = 0xFF3C5A7Du;
constexpr uint32_t kText = 0xFFE8E8E8u;

// Width in pixels of one line of `text` in `font` (0 without a font).
int TextWidth(RAS_CachedFont* font, const std::string& text);

// A one-pixel rectangle outline from (l, t) to (r, b), both inclusive.
void DrawFrame(RAS_MemBitmap* bitmap, int l, int t, int r, int b, uint32_t colour);

// An override-redirect window on the root window of the default screen, in the
// default visual, with the panel background, reporting `eventMask`, and
// typed for window managers as `windowType` (an _NET_WM_WINDOW_TYPE_* name).
Window CreateWindow(Display* display, int x, int y, int width, int height, long eventMask,
                    const char* windowType);

// Runs until `serve` returns true. `serve` is called whenever the connection
// may have input (it handles what is pending and says whether the window is
// done); `tick` runs every `tickIntervalMs` (40 ms when not positive) in
// between, so the editor behind keeps drawing.
void RunModalLoop(Display* display, int tickIntervalMs, const std::function<bool()>& serve,
                  const std::function<void()>& tick);

}  // namespace X11Overlay
