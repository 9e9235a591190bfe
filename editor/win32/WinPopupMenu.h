#pragma once

#include <utility>
#include <vector>

class IPopupMenu;

// A Windows pop-up menu built from an IPopupMenu, depth first. Each menu
// reserves a block of command numbers as large as its item count, starting
// where the previous block ended (the first at 0); item i of a menu has the
// command block start + i.
class WinPopupMenu {
 public:
  explicit WinPopupMenu(IPopupMenu* menu);
  ~WinPopupMenu();
  WinPopupMenu(const WinPopupMenu&) = delete;
  WinPopupMenu& operator=(const WinPopupMenu&) = delete;

  // The platform menu (an HMENU), none when it could not be made.
  void* Handle() const { return mHandle; }
  // The (sub-)menu whose block holds the command, with its chosen item set;
  // none for a command outside every block.
  IPopupMenu* Choose(unsigned int command) const;

 private:
  void* Build(IPopupMenu* menu);

  void* mHandle = nullptr;
  std::vector<std::pair<IPopupMenu*, unsigned int>> mBlocks;  // menu, first command
  unsigned int mNextCommand = 0;
};
