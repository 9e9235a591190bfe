/*
 * Runs a pop-up menu and its cascading sub-menus as a stack of panels, each in its own
 * override-redirect window. Run opens the root panel, grabs pointer and keyboard, and serves
 * events through X11Overlay::RunModalLoop until Choose or a dismissal sets mDone. The result is
 * the menu, root or sub, whose item was chosen, or null. Pointer events are hit-tested in root
 * coordinates against the panels from the deepest down, and Highlight and OpenSubMenuOf push and
 * pop panels so that mPanels holds one chain from the root to the deepest open sub-menu. DrawPanel
 * redraws a whole panel into its bitmap each time.
 */
#include "editor/x11/X11PopupMenu.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <string>

#include "editor/IPopupMenu.h"
#include "editor/x11/X11Overlay.h"
#include "editor/x11/X11Surface.h"
#include "raster/RAS_Blit.h"
#include "raster/RAS_CachedFont.h"
#include "raster/RAS_MemBitmap.h"

namespace {

using X11Overlay::kBackground;
using X11Overlay::kBorder;
using X11Overlay::kHighlight;
using X11Overlay::kText;
using X11Overlay::TextWidth;

// The menu's own shades beside the editor's look.
constexpr uint32_t kGreyedText = 0xFF8C8C8Cu;
constexpr uint32_t kDisabledText = 0xFF5E5E5Eu;
constexpr uint32_t kSeparator = 0xFF44484Du;

constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 7;
constexpr int kTickColumn = 20;
constexpr int kArrowColumn = 20;
constexpr int kMinWidth = 80;

}  // namespace

// One open level of the menu: mPanels[0] is the root and back() the deepest sub-menu; x and y are
// root coordinates.
struct X11PopupMenu::Panel {
  IPopupMenu* menu = nullptr;
  Window window = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<int> itemTops;  // one per item, plus the bottom edge
  // An item index, or -1 for none.
  int highlighted = -1;
  std::unique_ptr<RAS_MemBitmap> pixels;
  X11Surface surface;
};

X11PopupMenu::X11PopupMenu(Display* display, RAS_CachedFont* font)
    : mDisplay(display), mFont(font) {}

// Closes every panel still open.
X11PopupMenu::~X11PopupMenu() { ClosePanelsAbove(0); }

IPopupMenu* X11PopupMenu::Run(IPopupMenu* menu, int rootX, int rootY, int tickIntervalMs,
                              const std::function<void()>& tick,
                              const std::function<void(XEvent&)>& other) {
  // An empty menu shows nothing and chooses nothing.
  if (!menu || menu->GetNItems() == 0) return nullptr;
  mResult = nullptr;
  mDone = false;
  OpenPanel(menu, rootX, rootY);
  // OpenPanel adds nothing when the visual is unsupported.
  if (mPanels.empty()) return nullptr;

  // The grabs go to the root panel with owner events on, so events over any panel still arrive;
  // the handlers work in root coordinates and need not know which window reported.
  const Window grabWindow = mPanels[0]->window;
  XSync(mDisplay, False);
  const unsigned int pointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  // Without the grabs a press outside could not dismiss the menu; a menu
  // that cannot hold the pointer is not shown at all.
  if (XGrabPointer(mDisplay, grabWindow, True, pointerEvents, GrabModeAsync, GrabModeAsync, None,
                   None, CurrentTime) != GrabSuccess) {
    ClosePanelsAbove(0);
    return nullptr;
  }
  // A failed keyboard grab still leaves the menu usable with the pointer.
  XGrabKeyboard(mDisplay, grabWindow, True, GrabModeAsync, GrabModeAsync, CurrentTime);

  X11Overlay::RunModalLoop(
      mDisplay, tickIntervalMs,
      [&] {
        while (!mDone && XPending(mDisplay)) {
          XEvent event;
          XNextEvent(mDisplay, &event);
          HandleEvent(event, other);
        }
        return mDone;
      },
      tick);

  XUngrabKeyboard(mDisplay, CurrentTime);
  XUngrabPointer(mDisplay, CurrentTime);
  ClosePanelsAbove(0);
  XFlush(mDisplay);
  // The menu that owns the chosen item, with its chosen index already set by Choose; null when
  // dismissed.
  return mResult;
}

void X11PopupMenu::OpenPanel(IPopupMenu* menu, int x, int y) {
  const int screen = DefaultScreen(mDisplay);
  Visual* visual = DefaultVisual(mDisplay, screen);
  const int depth = DefaultDepth(mDisplay, screen);
  if (!X11Surface::VisualMatches(visual, depth)) return;

  auto panel = std::make_unique<Panel>();
  panel->menu = menu;
  int widest = 0;
  int top = 1;
  // Item i spans rows itemTops[i] up to itemTops[i+1], and starting at 1 leaves row 0 for the
  // border: item, separator, item give tops 1, 21, 28 and bottom 48, so height 49.
  for (int i = 0; i < menu->GetNItems(); ++i) {
    panel->itemTops.push_back(top);
    const IPopupMenuItem* item = menu->GetItem(i);
    top += item->IsSeparator() ? kSeparatorHeight : kItemHeight;
    if (!item->IsSeparator()) widest = std::max(widest, TextWidth(mFont, menu->ItemDisplayText(i)));
  }
  panel->itemTops.push_back(top);
  // Text sits between the tick and arrow columns: widest text 100 gives width 140, while 20 gives
  // the minimum 80.
  panel->width = std::max(kMinWidth, widest + kTickColumn + kArrowColumn);
  panel->height = top + 1;

  // Keep the panel on the screen.
  const int screenWidth = DisplayWidth(mDisplay, screen);
  const int screenHeight = DisplayHeight(mDisplay, screen);
  // Pushed left and up to stay on the screen; a panel larger than the screen starts at 0.
  panel->x = std::max(0, std::min(x, screenWidth - panel->width));
  panel->y = std::max(0, std::min(y, screenHeight - panel->height));

  panel->window = X11Overlay::CreateWindow(mDisplay, panel->x, panel->y, panel->width,
                                           panel->height,
                                           ExposureMask | ButtonPressMask | ButtonReleaseMask |
                                               PointerMotionMask | KeyPressMask,
                                           "_NET_WM_WINDOW_TYPE_POPUP_MENU");
  XStoreName(mDisplay, panel->window, kWindowName);
  panel->pixels = std::make_unique<RAS_MemBitmap>(panel->width, panel->height);
  panel->surface.Create(mDisplay, panel->window, visual, depth, panel->width, panel->height,
                        false);
  // Drawn before mapping, so the bitmap already holds the panel when the first Expose arrives.
  DrawPanel(*panel);
  XMapRaised(mDisplay, panel->window);
  mPanels.push_back(std::move(panel));
}

// Keeps the levels below level and destroys the rest from the deepest; 0 closes them all.
void X11PopupMenu::ClosePanelsAbove(size_t level) {
  while (mPanels.size() > level) {
    Panel& panel = *mPanels.back();
    panel.surface.Destroy();
    XDestroyWindow(mDisplay, panel.window);
    mPanels.pop_back();
  }
}

void X11PopupMenu::DrawPanel(Panel& panel) {
  RAS_MemBitmap* bitmap = panel.pixels.get();
  RAS_FillRectangle(bitmap, 0, 0, panel.width, panel.height, kBackground, 1.0f, RAS_BlitCopy);
  for (int i = 0; i < panel.menu->GetNItems(); ++i) {
    const IPopupMenuItem* item = panel.menu->GetItem(i);
    const int top = panel.itemTops[static_cast<size_t>(i)];
    const int bottom = panel.itemTops[static_cast<size_t>(i) + 1];
    if (item->IsSeparator()) {
      // A separator is a line across its middle, inset 6 pixels from each side.
      const int middle = (top + bottom) / 2;
      RAS_DrawLine(bitmap, 6, middle, panel.width - 7, middle, kSeparator, 1.0f, RAS_BlitCopy,
                   false);
      continue;
    }
    // The highlight fills the row inside the one-pixel border.
    if (i == panel.highlighted)
      RAS_FillRectangle(bitmap, 1, top, panel.width - 2, bottom - top, kHighlight, 1.0f,
                        RAS_BlitCopy);
    const int flags = item->GetFlags();
    // Disabled wins over Greyed when both are set.
    const uint32_t colour = (flags & IPopupMenuItem::Disabled)  ? kDisabledText
                            : (flags & IPopupMenuItem::Greyed) ? kGreyedText
                                                                : kText;
    const int middle = (top + bottom) / 2;
    if (item->IsTicked()) {
      // A check mark drawn with lines: no font needs to have the glyph.
      RAS_DrawLine(bitmap, 6, middle, 9, middle + 3, colour, 1.0f, RAS_BlitCopy, true);
      RAS_DrawLine(bitmap, 9, middle + 3, 14, middle - 4, colour, 1.0f, RAS_BlitCopy, true);
    }
    if (item->GetSubMenu()) {
      const int x = panel.width - 12;
      RAS_DrawLine(bitmap, x, middle - 4, x + 4, middle, colour, 1.0f, RAS_BlitCopy, true);
      RAS_DrawLine(bitmap, x + 4, middle, x, middle + 4, colour, 1.0f, RAS_BlitCopy, true);
    }
    if (mFont) {
      const std::string text = panel.menu->ItemDisplayText(i);
      mFont->SetTextColor(colour);
      RAS_Rect rect;
      rect.L = kTickColumn;
      rect.T = top;
      rect.R = panel.width - kArrowColumn;
      rect.B = bottom;
      mFont->DrawText(bitmap, text.c_str(), -1, &rect, RAS_TextVCenter | RAS_TextSingleLine);
    }
  }
  // The border last, over everything.
  const int r = panel.width - 1;
  const int b = panel.height - 1;
  X11Overlay::DrawFrame(bitmap, 0, 0, r, b, kBorder);
  panel.surface.Put(bitmap->GetPixels(), bitmap->GetRowSpan(), 0, 0, panel.width, panel.height);
}

void X11PopupMenu::HandleEvent(XEvent& event, const std::function<void(XEvent&)>& other) {
  // An Expose from a panel redraws just that panel, and only on the last of a burst.
  for (auto& panel : mPanels) {
    if (event.xany.window != panel->window) continue;
    if (event.type == Expose && event.xexpose.count == 0) DrawPanel(*panel);
  }
  // The input cases below handle events whatever window reports them, using root coordinates, and
  // never pass them to other.
  switch (event.type) {
    case MotionNotify: {
      // Only the latest of consecutive moves matters.
      while (XPending(mDisplay)) {
        XEvent next;
        XPeekEvent(mDisplay, &next);
        if (next.type != MotionNotify) break;
        // event is overwritten, so the root coordinates used are those of the last move at the
        // head of the queue.
        XNextEvent(mDisplay, &event);
      }
      HandleMotion(event.xmotion.x_root, event.xmotion.y_root);
      return;
    }
    case ButtonPress:
    case ButtonRelease:
      // Wheel buttons neither choose nor dismiss.
      if (event.xbutton.button >= 4 && event.xbutton.button <= 7) return;
      HandleButton(event.xbutton.x_root, event.xbutton.y_root, event.type == ButtonPress);
      return;
    case KeyPress: HandleKey(event.xkey); return;
    case KeyRelease: return;
    default: break;
  }
  // Anything left, such as the editor's own Expose, goes to other; events for the panels stop
  // here.
  bool ours = false;
  for (auto& panel : mPanels) ours = ours || event.xany.window == panel->window;
  if (!ours && other) other(event);
}

bool X11PopupMenu::HitTest(int rootX, int rootY, size_t* level, int* item) const {
  // Deepest panels first, since a sub-menu overlaps its parent's right edge by 2 pixels.
  for (size_t l = mPanels.size(); l-- > 0;) {
    const Panel& panel = *mPanels[l];
    if (rootX < panel.x || rootX >= panel.x + panel.width || rootY < panel.y ||
        rootY >= panel.y + panel.height)
      continue;
    *level = l;
    *item = -1;
    // Border rows match no item and leave item at -1 while still counting as a hit.
    const int y = rootY - panel.y;
    for (int i = 0; i < panel.menu->GetNItems(); ++i) {
      if (y >= panel.itemTops[static_cast<size_t>(i)] && y < panel.itemTops[static_cast<size_t>(i) + 1])
        *item = i;
    }
    return true;
  }
  return false;
}

void X11PopupMenu::HandleMotion(int rootX, int rootY) {
  size_t level = 0;
  int item = -1;
  // Moving outside every panel keeps the current highlight.
  if (!HitTest(rootX, rootY, &level, &item)) return;
  // Separators are never highlighted.
  if (item >= 0 && mPanels[level]->menu->GetItem(item)->IsSeparator()) item = -1;
  Highlight(level, item, true);
}

void X11PopupMenu::HandleButton(int rootX, int rootY, bool press) {
  size_t level = 0;
  int item = -1;
  if (!HitTest(rootX, rootY, &level, &item)) {
    // A press outside every menu dismisses it; the release of the press
    // that opened the menu does not.
    if (press) mDone = true;
    return;
  }
  // Over a panel's border nothing happens.
  if (item < 0) return;
  IPopupMenuItem* entry = mPanels[level]->menu->GetItem(item);
  // An item with a sub-menu opens it on press or release rather than choosing.
  if (entry->GetSubMenu()) {
    Highlight(level, item, true);
    return;
  }
  // Plain items choose on release as well as on press, so press, drag and release chooses; Choose
  // ignores items that cannot be chosen.
  Choose(level, item);
}

void X11PopupMenu::HandleKey(XKeyEvent& key) {
  const KeySym symbol = XLookupKeysym(&key, 0);
  // Keys act on the deepest open panel.
  Panel& panel = *mPanels.back();
  switch (symbol) {
    case XK_Up:
    case XK_KP_Up: MoveHighlight(-1); return;
    case XK_Down:
    case XK_KP_Down: MoveHighlight(1); return;
    case XK_Right:
    case XK_KP_Right: OpenSubMenuOf(mPanels.size() - 1); return;
    case XK_Left:
    case XK_KP_Left:
      // Left never closes the root.
      if (mPanels.size() > 1) ClosePanelsAbove(mPanels.size() - 1);
      return;
    case XK_Escape:
      if (mPanels.size() > 1)
        ClosePanelsAbove(mPanels.size() - 1);
      else
        mDone = true;
      return;
    case XK_Return:
    case XK_KP_Enter:
    case XK_space: {
      // With nothing highlighted, Enter does nothing.
      if (panel.highlighted < 0) return;
      if (panel.menu->GetItem(panel.highlighted)->GetSubMenu())
        OpenSubMenuOf(mPanels.size() - 1);
      else
        Choose(mPanels.size() - 1, panel.highlighted);
      return;
    }
    default: return;
  }
}

void X11PopupMenu::Highlight(size_t level, int item, bool openSubMenu) {
  Panel& panel = *mPanels[level];
  // Pointing back into a parent closes the sub-menus of other items.
  const bool sameItem = panel.highlighted == item;
  if (!sameItem || !openSubMenu) ClosePanelsAbove(level + 1);
  if (!sameItem) {
    panel.highlighted = item;
    DrawPanel(panel);
  }
  // A sub-menu opens only when none is open above this level, so moving again over an item whose
  // sub-menu is open does not reopen it.
  if (openSubMenu && item >= 0 && mPanels.size() == level + 1 &&
      panel.menu->GetItem(item)->GetSubMenu() &&
      !(panel.menu->GetItem(item)->GetFlags() & IPopupMenuItem::Disabled)) {
    OpenSubMenuOf(level);
    // Opened by the pointer: nothing inside is highlighted yet.
    if (mPanels.size() > level + 1) {
      mPanels.back()->highlighted = -1;
      DrawPanel(*mPanels.back());
    }
  }
}

void X11PopupMenu::MoveHighlight(int direction) {
  Panel& panel = *mPanels.back();
  const int count = panel.menu->GetNItems();
  int item = panel.highlighted;
  for (int step = 0; step < count; ++step) {
    // From no highlight, down starts at 0 and up at the last item; otherwise it wraps, so with 4
    // items and 3 highlighted, down gives 0. The loop stops after count steps, so a menu of
    // separators cannot loop forever.
    item = item < 0 ? (direction > 0 ? 0 : count - 1) : (item + direction + count) % count;
    if (!panel.menu->GetItem(item)->IsSeparator()) break;
  }
  // If every item is a separator, nothing changes.
  if (item >= 0 && !panel.menu->GetItem(item)->IsSeparator())
    Highlight(mPanels.size() - 1, item, false);
}

void X11PopupMenu::OpenSubMenuOf(size_t level) {
  Panel& panel = *mPanels[level];
  if (panel.highlighted < 0) return;
  IPopupMenuItem* item = panel.menu->GetItem(panel.highlighted);
  IPopupMenu* sub = item->GetSubMenu();
  if (!sub || sub->GetNItems() == 0 || (item->GetFlags() & IPopupMenuItem::Disabled)) return;
  ClosePanelsAbove(level + 1);
  // Minus 1 lines the sub-menu's first item, at row 1, up with the parent item.
  const int y = panel.y + panel.itemTops[static_cast<size_t>(panel.highlighted)] - 1;
  // Overlaps the parent's right border by 2 pixels.
  int x = panel.x + panel.width - 2;
  const int screenWidth = DisplayWidth(mDisplay, DefaultScreen(mDisplay));
  OpenPanel(sub, x, y);
  if (mPanels.size() <= level + 1) return;
  Panel& opened = *mPanels.back();
  // Checked against the unclamped x: a parent at 900 with width 100 gives x = 998, and a 120-wide
  // sub-menu on a 1024 screen moves to 900 − 120 + 2 = 782.
  if (x + opened.width > screenWidth) {
    // No room on the right: open on the left of the parent.
    x = std::max(0, panel.x - opened.width + 2);
    opened.x = x;
    XMoveWindow(mDisplay, opened.window, x, opened.y);
  }
  // Opened from the keyboard: start on the first item that is no separator.
  for (int i = 0; i < sub->GetNItems(); ++i) {
    if (!sub->GetItem(i)->IsSeparator()) {
      opened.highlighted = i;
      break;
    }
  }
  DrawPanel(opened);
}

bool X11PopupMenu::IsChoosable(IPopupMenu* menu, int item) const {
  const IPopupMenuItem* entry = menu->GetItem(item);
  if (!entry || entry->GetSubMenu()) return false;
  // Greyed items are drawn, but like disabled ones they cannot be chosen.
  const int refused = IPopupMenuItem::Separator | IPopupMenuItem::Disabled | IPopupMenuItem::Greyed;
  return (entry->GetFlags() & refused) == 0;
}

bool X11PopupMenu::Choose(size_t level, int item) {
  IPopupMenu* menu = mPanels[level]->menu;
  if (!IsChoosable(menu, item)) return false;
  // Records the index in the menu itself, which the caller reads from the returned menu.
  menu->SetChosenItemIdx(item);
  mResult = menu;
  mDone = true;
  return true;
}
