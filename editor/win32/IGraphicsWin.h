#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/IGraphics.h"
#include "editor/win32/WinMainWindow.h"

// The editor on Windows: a child window of class "IFxWndClass" inside the
// host's parent window (platform type "HWND"), painted from the back
// buffer's drawing context, with the standard "EDIT" control for text entry
// and system pop-up menus.
//
// Threads: everything runs on the host's user-interface thread, which owns
// the window: the window's own timer (id 2, every 1000 / fps ms) turns dirty
// controls into paint, so the host's run loop is not needed. Window handles
// are kept as void* so that this header pulls in no system header.
class IGraphicsWin : public IGraphics {
 public:
  static constexpr const char* kParentType = "HWND";
  static constexpr const char* kWindowClass = "IFxWndClass";
  static constexpr unsigned int kTimerId = 2;
  static constexpr int kEntryId = 99;

  // Text-entry states.
  enum IParamEditState { kEditNone = 0, kEditEditing = 1, kEditUpdate = 2, kEditCancel = 3, kEditCommit = 4 };

  IGraphicsWin(IFxBase* plug, int width, int height, int fps = 0);
  ~IGraphicsWin() override;

  bool AcceptsParentType(const char* type) const override;

  // The module whose resources hold the images and which owns the window
  // class: by default the one whose entry point recorded its handle
  // (platform/ModuleHandle.h), else the module that contains this code.
  void SetModuleInstance(void* module) { mModule = module; }
  void* GetModuleInstance() const { return mModule; }

  // ---- For tools and tests ----
  void* GetTextEntryWindow() const { return mEntryWnd; }
  int GetTextEntryState() const { return mEntryState; }
  // Number of editor windows open in this module (the class exists while above 0).
  static int OpenWindowCount();

  // ---- Platform slots ----
  bool DrawScreen(const IRect& r) override;
  void EndTextEntry() override;
  void Resize(int w, int h) override;
  bool WindowIsOpen() override { return mWnd != nullptr; }
  const char* GetApiName() override { return "Windows GDI"; }
  int ShowMessageBox(const char* text, const char* caption, int type) override;
  IPopupMenu* ShowPopupMenu(IPopupMenu* menu, const IRect& rect) override;
  void CreateTextEntry(IControl* control, const ITextStyle& style, const IRect& rect,
                       const char* text, IFxParam* param) override;
  void HostPath(std::string& path) override;
  void PluginPath(std::string& path) override;
  void DesktopPath(std::string& path) override;
  void AppDataPath(std::string& path, bool system) override;
  void UserAppDataPath(std::string& path) override;
  void PromptForFile(std::string& file, int action, std::string& folder,
                     const char* extensions) override;
  bool PromptForColor(IColor& color, const char* prompt) override;
  bool OpenURL(const char* url, const char* windowTitle, const char* confirmMsg,
               const char* errMsg) override;
  void* OpenWindow(void* parentWindow) override;
  void CloseWindow() override;
  void* GetWindow() override { return mWnd; }
  bool GetClipboardText(std::string& text) override;
  void HideCursor() override;
  void ShowCursor() override;
  RAS_IBitmap* LoadPlatformBitmap(int id, const char* name) override;

 private:
  friend struct IGraphicsWinProcedures;

  // Window messages, with the system's types passed as integers.
  intptr_t HandleMessage(void* wnd, unsigned int message, uintptr_t wParam, intptr_t lParam);
  intptr_t HandleEntryMessage(void* wnd, unsigned int message, uintptr_t wParam, intptr_t lParam);
  void TimerStep();
  void CloseTextEntry();
  void CommitEntryText();
  // The window is gone (closed by us, or destroyed by the host with its parent).
  void ForgetWindow();
  void* MainWindow();
  void ButtonDown(void* wnd, unsigned int message, uintptr_t wParam, int x, int y);
  void ButtonUp(unsigned int message, uintptr_t wParam, int x, int y);
  void CreateTooltip();
  void HideTooltip();

  void* mModule = nullptr;
  void* mWnd = nullptr;
  void* mParentWnd = nullptr;
  void* mEntryWnd = nullptr;
  void* mTooltipWnd = nullptr;
  IControl* mEditControl = nullptr;
  IFxParam* mEditParam = nullptr;
  intptr_t mDefEditProc = 0;  // the entry's standard procedure while subclassed
  void* mEntryFont = nullptr;
  int mEntryState = kEditNone;
  // Left and right presses that reached the editor, so that each release
  // ends the gesture its press began, and no other.
  bool mPressDelivered[2] = {false, false};
  // Set while a pop-up menu or message box runs (it may take the release of
  // the press that opened it).
  bool mInModal = false;
  bool mShowingTooltip = false;
  int mTooltipIdx = -1;
  std::unique_ptr<uint32_t[]> mCustomColours;  // 16 entries, on first use
  WinMainWindow mMainWindow;
};
