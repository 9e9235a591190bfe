// The editor view of the Windows module under a view container that offers
// a real window: the editor's window opens as a child of the host's window,
// a click in it reaches the host as a framed gesture on the parameter's ID
// text, and the window goes with the container. Built into the harness
// program, so the 32-bit run stays one process; Wine shows the windows on
// the X display.

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effect/layout/EditorGeometry.h"
#include "tests/deliverables/aax-linux/AaxHostedTest.h"
#include "tests/editor/win32/WinTestDesktop.h"
#include "tools/aaxhost/HostViewContainer.h"

namespace {

namespace lay = stratum_layout;

// The editor's window among the host window's children, or null.
HWND EditorChild(HWND host) { return FindWindowExA(host, nullptr, "IFxWndClass", nullptr); }

bool Contains(const std::vector<std::string>& requests, const std::string& request) {
  return std::find(requests.begin(), requests.end(), request) != requests.end();
}

using AaxWindowsView = AaxHostedTest;

TEST_F(AaxWindowsView, EditorOpensInTheContainersWindowTakesClicksAndGoesWithTheContainer) {
  wintest::HostWindow host(0, 0, 600, 700);
  ASSERT_NE(host.hwnd(), nullptr) << "no host window: Wine needs a display";
  auto instance = Make(kStereoConfiguration);
  ASSERT_NE(instance, nullptr);
  std::string error;
  AAX_IEffectGUI* view = instance->OpenView(&error);
  ASSERT_NE(view, nullptr) << error;

  aaxhost::HostViewContainer container(AAX_eViewContainer_Type_HWND, host.hwnd());
  ASSERT_EQ(view->SetViewContainer(&container), AAX_SUCCESS);
  const HWND editor = EditorChild(host.hwnd());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(IsWindowVisible(editor));
  RECT client = {};
  ASSERT_TRUE(GetClientRect(editor, &client));
  EXPECT_EQ(client.right - client.left, 410);
  EXPECT_EQ(client.bottom - client.top, 522);
  EXPECT_TRUE(container.sizeRequests.empty());  // a fixed-size editor asks for none

  // A click on the DC block switch: touch, value and release of "1".
  auto& requests = instance->Controller().requests;
  requests.clear();
  wintest::Click(editor, lay::kDcBlockSwitch.x + 10, lay::kDcBlockSwitch.y + 10);
  ASSERT_TRUE(wintest::PumpUntil([&] { return Contains(requests, "release 1"); }));
  EXPECT_EQ(requests, (std::vector<std::string>{"touch 1", "set 1", "release 1"}));
  EXPECT_EQ(instance->ValueText("1"), "on");

  // Another container takes the window; none leaves no window.
  wintest::HostWindow otherHost(0, 0, 600, 700);
  aaxhost::HostViewContainer other(AAX_eViewContainer_Type_HWND, otherHost.hwnd());
  ASSERT_EQ(view->SetViewContainer(&other), AAX_SUCCESS);
  EXPECT_EQ(EditorChild(host.hwnd()), nullptr);
  EXPECT_NE(EditorChild(otherHost.hwnd()), nullptr);
  ASSERT_EQ(view->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_EQ(EditorChild(otherHost.hwnd()), nullptr);

  // Closing the view while it still has a container closes the window too.
  ASSERT_EQ(view->SetViewContainer(&container), AAX_SUCCESS);
  ASSERT_NE(EditorChild(host.hwnd()), nullptr);
  instance->CloseView();
  EXPECT_EQ(EditorChild(host.hwnd()), nullptr);
}

}  // namespace
