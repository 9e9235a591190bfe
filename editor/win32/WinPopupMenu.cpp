/*
 * Mirrors an IPopupMenu tree as Windows menus. The constructor builds the tree, Choose maps a
 * command returned by the tracked menu back to its menu and item, and the destructor frees the top
 * menu.
 */
#include "editor/win32/WinPopupMenu.h"

#include <windows.h>

#include <string>

#include "editor/IPopupMenu.h"

WinPopupMenu::WinPopupMenu(IPopupMenu* menu) {
  if (menu) mHandle = Build(menu);
}

// Destroying the top menu destroys its sub-menus with it.
WinPopupMenu::~WinPopupMenu() {
  if (mHandle) DestroyMenu(static_cast<HMENU>(mHandle));
}

void* WinPopupMenu::Build(IPopupMenu* menu) {
  HMENU handle = CreatePopupMenu();
  if (!handle) return nullptr;
  // The block is reserved before any sub-menu is built, so sub-menu blocks follow their parent's
  // block. Example: a parent with 3 items whose item 1 opens a 2-item sub-menu takes 0..2, and the
  // sub-menu takes 3..4.
  const unsigned int start = mNextCommand;
  mBlocks.emplace_back(menu, start);
  mNextCommand += static_cast<unsigned int>(menu->GetNItems());
  for (int i = 0; i < menu->GetNItems(); ++i) {
    const IPopupMenuItem* item = menu->GetItem(i);
    if (item->IsSeparator()) {
      AppendMenuA(handle, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const std::string text = menu->ItemDisplayText(i);
    if (IPopupMenu* sub = item->GetSubMenu()) {
      // A sub-menu that cannot be created is left out of the menu, but its block stays reserved.
      HMENU subHandle = static_cast<HMENU>(Build(sub));
      if (subHandle) AppendMenuA(handle, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(subHandle), text.c_str());
      continue;
    }
    UINT flags = MF_STRING;
    if (item->GetFlags() & IPopupMenuItem::Greyed) flags |= MF_GRAYED;
    if (item->GetFlags() & IPopupMenuItem::Disabled) flags |= MF_DISABLED;
    if (item->IsTicked()) flags |= MF_CHECKED;
    AppendMenuA(handle, flags, start + static_cast<unsigned int>(i), text.c_str());
  }
  return handle;
}

IPopupMenu* WinPopupMenu::Choose(unsigned int command) const {
  for (const auto& block : mBlocks) {
    IPopupMenu* menu = block.first;
    if (command >= block.second && command < block.second + static_cast<unsigned int>(menu->GetNItems())) {
      menu->SetChosenItemIdx(static_cast<int>(command - block.second));
      return menu;
    }
  }
  return nullptr;
}
