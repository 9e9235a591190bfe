// The Windows bundle's editor the way a Windows host shows it: the view
// attached to the host's HWND opens its own child window there, draws the
// editor, turns a real click into a framed edit the host is told of, and is
// gone from the host's window once the view is removed.

#include <gtest/gtest.h>

#include "effect/ParamIds.h"
#include "effect/layout/EditorGeometry.h"
#include "pluginterfaces/gui/iplugview.h"
#include "tests/adapters/vst3/HostedPluginTest.h"
#include "tests/editor/win32/WinTestDesktop.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
namespace lay = stratum_layout;
using Call = HostComponentHandler::Call;

namespace {

class WindowsEditorTest : public HostedPluginTest {
 protected:
  void SetUp() override {
    Open(STRATUM_VST3_BUNDLE_MODULE);
    ASSERT_TRUE(Start(*plugin, kSample32));
    host = std::make_unique<wintest::HostWindow>(40, 40, lay::kEditorWidth, lay::kEditorHeight);
    view = plugin->Controller()->createView(ViewType::kEditor);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    if (view) {
      if (attached) view->removed();
      view->release();
    }
  }

  HWND EditorWindow() const { return FindWindowExA(host->hwnd(), nullptr, "IFxWndClass", nullptr); }

  std::unique_ptr<wintest::HostWindow> host;
  IPlugView* view = nullptr;
  bool attached = false;
};

TEST_F(WindowsEditorTest, OpensInTheHostWindowTakesAClickAndCloses) {
  ASSERT_EQ(view->attached(host->hwnd(), kPlatformTypeHWND), kResultOk);
  attached = true;
  const HWND editor = EditorWindow();
  ASSERT_NE(editor, nullptr);
  RECT client = {};
  ASSERT_TRUE(GetClientRect(editor, &client));
  EXPECT_EQ(client.right - client.left, lay::kEditorWidth);
  EXPECT_EQ(client.bottom - client.top, lay::kEditorHeight);

  // The editor's own timer draws it: the background's pixels are not one colour.
  ASSERT_TRUE(wintest::PumpUntil([&] {
    const std::vector<uint32_t> pixels = wintest::WindowPixels(editor, lay::kEditorWidth, lay::kEditorHeight);
    for (uint32_t pixel : pixels) {
      if (pixel != pixels.front()) return true;
    }
    return false;
  }));

  wintest::Click(editor, lay::kMuteSwitch.x + 10, lay::kMuteSwitch.y + 10);
  ASSERT_TRUE(wintest::PumpUntil([&] {
    for (const Call& call : HandlerCalls()) {
      if (call.kind == HostComponentHandler::kEnd && call.id == kMute) return true;
    }
    return false;
  }));
  std::vector<HostComponentHandler::Kind> kinds;
  for (const Call& call : HandlerCalls()) {
    if (call.id == kMute) kinds.push_back(call.kind);
  }
  const std::vector<HostComponentHandler::Kind> framed = {HostComponentHandler::kBegin,
                                                          HostComponentHandler::kPerform,
                                                          HostComponentHandler::kEnd};
  EXPECT_EQ(kinds, framed);
  EXPECT_DOUBLE_EQ(plugin->Controller()->getParamNormalized(kMute), 1.0);

  ASSERT_EQ(view->removed(), kResultOk);
  attached = false;
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_EQ(EditorWindow(), nullptr);
}

}  // namespace
