// The Windows window layer end to end under Wine: the editor embedded in a
// host window, painted from the back buffer, and driven by real input sent
// through SendInput (the test script keeps the X display for Wine).

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "editor/ICaptionControl.h"
#include "editor/IKnobMultiControl.h"
#include "editor/ISwitchControl.h"
#include "editor/win32/IGraphicsWin.h"
#include "effect/ParamIds.h"
#include "raster/RAS_SysBitmap.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/win32/WinTestDesktop.h"
#include "testsupport/TestPlugin.h"

using namespace wintest;
using Kind = IFxRecordingAdapter::HostCallKind;

namespace {

constexpr int kWidth = 410;
constexpr int kHeight = 522;
constexpr int kBackgroundId = 9301;
const IRect kSwitchRect(20, 20, 40, 40);      // DC Block, two frames
const IRect kKnobRect(100, 100, 164, 164);    // Gain Level, 65 frames
const IRect kGainCaption(200, 20, 260, 40);   // Gain Level as text
const IRect kGroupCaption(279, 50, 369, 70);  // Group pop-up

// One host window for the tests that need no host of their own: Wine takes
// seconds to let go of a destroyed top-level window when no window manager
// runs. It lives until the process ends.
HostWindow& SharedHost() {
  static HostWindow* host = new HostWindow(0, 0, kWidth + 40, kHeight + 40);
  return *host;
}

// One editor of the effect's size, in the shared host window or in a host
// window of its own.
class EditorWindow {
 public:
  EditorWindow() : host(SharedHost()) { Build(); }
  EditorWindow(int hostX, int hostY)
      : ownHost(std::make_unique<HostWindow>(hostX, hostY, kWidth + 40, kHeight + 40)), host(*ownHost) {
    Build();
  }

  void Build() {
    static bool registered = false;
    if (!registered) {
      editortest::RegisterSolidPng(kBackgroundId, kWidth, kHeight, 0xFF303840u);
      registered = true;
    }
    gfx = new IGraphicsWin(&plug, kWidth, kHeight);
    gfx->AddBackground(kBackgroundId, "background.png");
    gfx->AddControl(new ISwitchControl(&plug, kSwitchRect.L, kSwitchRect.T, kDcBlock,
                                       editortest::Describe(switchStrip.get(), 2)));
    gfx->AddControl(new IKnobMultiControl(&plug, kKnobRect.L, kKnobRect.T, kGainLevel,
                                          editortest::Describe(knobStrip.get(), 65)));
    ITextStyle style(12, IColor(255, 230, 230, 230), "Arial", ITextStyle::StyleNormal, ITextStyle::AlignCenter);
    gfx->AddControl(new ICaptionControl(&plug, kGainCaption, kGainLevel, style, false));
    gfx->AddControl(new ICaptionControl(&plug, kGroupCaption, kGroup, style, false));
    plug.AttachEditor(gfx);  // the plug-in owns the editor from here
  }

  bool Open() { return gfx->OpenEditorWindow(host.hwnd(), IGraphicsWin::kParentType, nullptr); }
  HWND wnd() const { return static_cast<HWND>(gfx->GetWindow()); }
  HWND entry() const { return static_cast<HWND>(gfx->GetTextEntryWindow()); }

  std::vector<uint32_t> BackBufferPixels() const {
    RAS_SysBitmap* back = gfx->GetBackBuffer();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels.push_back(back->GetPixels()[y * back->GetRowSpan() + x] & 0xFFFFFFu);
    return pixels;
  }
  bool ScreenShowsBackBuffer() const { return WindowPixels(wnd(), kWidth, kHeight) == BackBufferPixels(); }
  int CallsOf(Kind kind) const { return static_cast<int>(plug.HostCallsOf(kind).size()); }
  double Value(int param) { return plug.GetParam(param)->Value(); }
  std::string EntryText() const {
    char text[64] = {};
    if (entry()) GetWindowTextA(entry(), text, sizeof text);
    return text;
  }

  std::unique_ptr<RAS_MemBitmap> switchStrip = editortest::MakeStrip(20, 20, 2);
  std::unique_ptr<RAS_MemBitmap> knobStrip = editortest::MakeStrip(64, 64, 65);
  std::unique_ptr<HostWindow> ownHost;
  HostWindow& host;
  TestPlugin plug;  // closes the editor window before its own host window goes
  IGraphicsWin* gfx;
};

class WinWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editor = std::make_unique<EditorWindow>();
    if (!editor->host.hwnd()) GTEST_SKIP() << "Wine has no display to show windows on";
    ASSERT_TRUE(editor->Open());
    ASSERT_TRUE(PumpUntil([&] { return editor->ScreenShowsBackBuffer(); }));
  }
  void TearDown() override { editor.reset(); }

  std::unique_ptr<EditorWindow> editor;
};

std::string ClassOf(HWND wnd) {
  char text[64] = {};
  GetClassNameA(wnd, text, sizeof text);
  return text;
}

}  // namespace

TEST_F(WinWindowTest, AChildOfTheHostPaintedFromTheBackBufferByItsTimer) {
  HWND wnd = editor->wnd();
  EXPECT_EQ(ClassOf(wnd), "IFxWndClass");
  EXPECT_EQ(GetParent(wnd), editor->host.hwnd());
  RECT r;
  GetClientRect(wnd, &r);
  EXPECT_EQ(r.right, kWidth);
  EXPECT_EQ(r.bottom, kHeight);
  EXPECT_FALSE(editor->gfx->AcceptsParentType("X11EmbedWindowID"));

  // A value pushed as processing would push it is painted at a later tick.
  const std::vector<uint32_t> before = WindowPixels(wnd, kWidth, kHeight);
  editor->gfx->PushParamToControls(kGainLevel, 1.0, true);
  ASSERT_TRUE(PumpUntil([&] { return WindowPixels(wnd, kWidth, kHeight) != before; }));
  EXPECT_TRUE(PumpUntil([&] { return editor->ScreenShowsBackBuffer(); }));

  // Re-opened in the same host, the window keeps its place.
  SetWindowPos(wnd, nullptr, 12, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ASSERT_TRUE(editor->Open());
  RECT placed;
  GetWindowRect(editor->wnd(), &placed);
  POINT topLeft = {placed.left, placed.top};
  ScreenToClient(editor->host.hwnd(), &topLeft);
  EXPECT_EQ(topLeft.x, 12);
  EXPECT_EQ(topLeft.y, 7);
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 1);
  EXPECT_TRUE(PumpUntil([&] { return editor->ScreenShowsBackBuffer(); }));
}

TEST_F(WinWindowTest, ClicksDragsAndDoubleClicksAreFramedGestures) {
  Click(editor->wnd(), 30, 30);
  ASSERT_TRUE(PumpUntil([&] { return editor->CallsOf(Kind::EndParamChange) == 1; }));
  EXPECT_EQ(editor->Value(kDcBlock), 1.0);  // off by default; one click switches it on
  EXPECT_EQ(editor->CallsOf(Kind::BeginParamChange), 1);
  EXPECT_EQ(editor->CallsOf(Kind::ParamChange), 1);
  ASSERT_TRUE(PumpUntil([&] { return editor->ScreenShowsBackBuffer(); }));

  editor->plug.ClearHostCalls();
  const double before = editor->plug.GetParam(kGainLevel)->GetNormalized();
  Drag(editor->wnd(), 120, 150, 120, 134);  // 16 pixels up
  ASSERT_TRUE(PumpUntil([&] { return editor->CallsOf(Kind::EndParamChange) == 1; }));
  EXPECT_EQ(editor->CallsOf(Kind::BeginParamChange), 1);
  // A drag of the knob's height (64 pixels) times its gearing (4) covers the range.
  EXPECT_NEAR(editor->plug.GetParam(kGainLevel)->GetNormalized(), before + 16.0 / 64.0 / 4.0, 1e-9);

  DoubleClick(editor->wnd(), 140, 130);
  ASSERT_TRUE(PumpUntil([&] { return editor->plug.GetParam(kGainLevel)->GetNormalized() == before; }));

  // One wheel notch steps by 0.01.
  editor->plug.ClearHostCalls();
  Wheel(editor->wnd(), 130, 130, WHEEL_DELTA);
  ASSERT_TRUE(PumpUntil([&] { return editor->CallsOf(Kind::ParamChange) == 1; }));
  EXPECT_NEAR(editor->plug.GetParam(kGainLevel)->GetNormalized(), before + 0.01, 1e-9);
}

TEST_F(WinWindowTest, KeysNoControlTakesReachTheHostWindow) {
  MoveTo(editor->wnd(), 300, 300);
  SetFocus(editor->wnd());
  const int before = editor->host.KeyDowns();
  Key('A');
  Key(VK_F5);
  EXPECT_TRUE(PumpUntil([&] { return editor->host.KeyDowns() == before + 2; })) << editor->host.KeyDowns();
}

// ---- Text entry ----

class WinTextEntryTest : public WinWindowTest {
 protected:
  void OpenEntry() {
    Click(editor->wnd(), 230, 30);
    ASSERT_TRUE(PumpUntil([&] { return editor->entry() != nullptr; }));
    ASSERT_TRUE(PumpUntil([&] { return editor->gfx->GetTextEntryState() == IGraphicsWin::kEditEditing; }));
    EXPECT_STRCASEEQ(ClassOf(editor->entry()).c_str(), "EDIT");
    EXPECT_EQ(editor->EntryText(), "0.0");
  }
  void TypeAndSettle(const wchar_t* typed, const std::string& shown) {
    Type(typed);
    ASSERT_TRUE(PumpUntil([&] { return editor->EntryText() == shown; })) << editor->EntryText();
  }
  void Finish() { ASSERT_TRUE(PumpUntil([&] { return editor->entry() == nullptr; })); }
};

TEST_F(WinTextEntryTest, ReturnAppliesTheFilteredText) {
  OpenEntry();
  // The selected "0.0" is replaced; a number's entry refuses the letter.
  TypeAndSettle(L"-3x.5", "-3.5");
  Key(VK_RETURN);
  Finish();
  EXPECT_DOUBLE_EQ(editor->Value(kGainLevel), -3.5);
  // One gesture for the caption's click, one around the entry's value.
  EXPECT_EQ(editor->CallsOf(Kind::BeginParamChange), 2);
  EXPECT_EQ(editor->CallsOf(Kind::EndParamChange), 2);
  EXPECT_EQ(editor->CallsOf(Kind::ParamChange), 1);
  // The entry is gone from the screen again.
  EXPECT_TRUE(PumpUntil([&] { return editor->ScreenShowsBackBuffer(); }));
}

TEST_F(WinTextEntryTest, EscapeAndAClickElsewhereDiscardTheText) {
  struct Case {
    const char* what;
    std::function<void()> discard;
  };
  const Case cases[] = {
      {"escape", [] { Key(VK_ESCAPE); }},
      {"click elsewhere in the editor", [&] { Click(editor->wnd(), 380, 500); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    editor->plug.ClearHostCalls();
    OpenEntry();
    TypeAndSettle(L"7", "7");
    c.discard();
    Finish();
    EXPECT_DOUBLE_EQ(editor->Value(kGainLevel), 0.0);
    EXPECT_EQ(editor->CallsOf(Kind::ParamChange), 0);
  }
}

// ---- Pop-up menu ----

// Does one thing to each pop-up menu that shows while it lives, from a
// helper thread: the editor's thread is inside the menu until it closes.
// The press that opens the menu is released from here, once the menu shows,
// as a user's release comes after the menu appeared. Input that reaches the
// menu before its loop takes input is lost, so the action is repeated while
// the menu stays open; the editor's thread is never left inside a menu.
class MenuDriver {
 public:
  explicit MenuDriver(std::function<void(HMENU menu)> action)
      : mThread([this, action] {
          constexpr DWORD kRepeatMs = 2000;
          const DWORD start = GetTickCount();
          DWORD actedAt = 0;
          bool acted = false;
          while (!mStop && GetTickCount() - start < kDeadlineMs) {
            HMENU menu = VisibleMenu();
            if (menu && (!acted || GetTickCount() - actedAt > kRepeatMs)) {
              if (!acted) Release();
              action(menu);
              acted = true;
              found = true;
              actedAt = GetTickCount();
            }
            WaitForSingleObject(GetCurrentThread(), 20);  // poll the desktop again shortly
          }
        }) {}
  ~MenuDriver() {
    mStop = true;
    mThread.join();
  }
  std::atomic<bool> found{false};

 private:
  static HMENU VisibleMenu() {
    HWND menuWindow = FindWindowA("#32768", nullptr);
    // Bounded: the editor's thread may have left the menu (and stopped
    // answering) by the time the question arrives.
    DWORD_PTR answer = 0;
    if (menuWindow && IsWindowVisible(menuWindow) &&
        SendMessageTimeoutA(menuWindow, MN_GETHMENU, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer)) {
      return reinterpret_cast<HMENU>(answer);
    }
    return nullptr;
  }

  std::atomic<bool> mStop{false};
  std::thread mThread;
};

void ClickItem(HMENU menu, int item) {
  RECT r;
  if (!GetMenuItemRect(nullptr, menu, static_cast<UINT>(item), &r)) return;
  Click(GetDesktopWindow(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST_F(WinWindowTest, ChoosingAGroupFromThePopupSetsItAndDismissingChangesNothing) {
  auto gesturesDone = [&] {
    const int begins = editor->CallsOf(Kind::BeginParamChange);
    return begins >= 1 && begins == editor->CallsOf(Kind::EndParamChange);
  };
  {
    MenuDriver driver([](HMENU menu) { ClickItem(menu, 3); });
    Press(editor->wnd(), 300, 60);
    ASSERT_TRUE(PumpUntil([&] { return editor->Value(kGroup) == 3.0 && gesturesDone(); }));
    EXPECT_TRUE(driver.found);
  }
  EXPECT_EQ(editor->Value(kGroup), 3.0);  // "Group 3"
  EXPECT_EQ(editor->CallsOf(Kind::ParamChange), 1);

  editor->plug.ClearHostCalls();
  {
    MenuDriver driver([](HMENU) { Key(VK_ESCAPE); });
    Press(editor->wnd(), 300, 60);
    ASSERT_TRUE(PumpUntil([&] { return driver.found && gesturesDone(); }));
  }
  EXPECT_EQ(editor->Value(kGroup), 3.0);
  EXPECT_EQ(editor->CallsOf(Kind::ParamChange), 0);
}

// ---- Window lifetime ----

TEST(WinWindowLifetimeTest, EditorsShareTheClassAndAHostMayDestroyTheWindowFirst) {
  EditorWindow first, second(40, 40);
  if (!first.host.hwnd()) GTEST_SKIP() << "Wine has no display to show windows on";
  ASSERT_TRUE(first.Open());
  ASSERT_TRUE(second.Open());
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 2);
  // Closing the first keeps the class for the second.
  first.gfx->CloseEditorWindow();
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 1);
  EXPECT_FALSE(first.gfx->WindowIsOpen());
  second.gfx->PushParamToControls(kDcBlock, 1.0, true);
  EXPECT_TRUE(PumpUntil([&] { return second.ScreenShowsBackBuffer(); }));

  // The host closes its window with the editor inside: the editor lets go of
  // it, and the other editor opens again.
  second.host.Destroy();
  EXPECT_FALSE(second.gfx->WindowIsOpen());
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 0);
  EXPECT_TRUE(first.Open());
  EXPECT_TRUE(PumpUntil([&] { return first.ScreenShowsBackBuffer(); }));

  // The last window closed takes the class with it: a module that is
  // unloaded leaves no class behind whose procedure is gone.
  first.gfx->CloseEditorWindow();
  WNDCLASSA registered;
  EXPECT_FALSE(GetClassInfoA(static_cast<HINSTANCE>(first.gfx->GetModuleInstance()), IGraphicsWin::kWindowClass,
                             &registered));
}
