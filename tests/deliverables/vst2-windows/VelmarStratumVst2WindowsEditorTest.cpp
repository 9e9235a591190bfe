// The Windows VST2 module's editor the way a Windows host shows it:
// effEditOpen with the host's HWND opens the editor's child window there,
// which draws on its own timer (no idle calls needed) and turns a real
// click into begin, automate and end calls to the host; effEditClose takes
// it out of the host's window again.

#include <gtest/gtest.h>

#include "effect/ParamIds.h"
#include "effect/layout/EditorGeometry.h"
#include "tests/adapters/vst2/Vst2TestHost.h"
#include "tests/editor/win32/WinTestDesktop.h"

namespace lay = stratum_layout;

namespace {

TEST(Vst2WindowsEditor, OpensInTheHostWindowTakesAClickAndCloses) {
  Vst2TestHost host;
  std::string error;
  ASSERT_TRUE(host.Open(STRATUM_VST2_MODULE, "VSTPluginMain", &error)) << error;
  host.Dispatch(effOpen);
  host.Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
  host.Dispatch(effSetBlockSize, 0, 256);
  host.Dispatch(effMainsChanged, 0, 1);

  wintest::HostWindow window(40, 40, lay::kEditorWidth, lay::kEditorHeight);
  ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, window.hwnd()), 1);
  const HWND editor = FindWindowExA(window.hwnd(), nullptr, "IFxWndClass", nullptr);
  ASSERT_NE(editor, nullptr);
  RECT client = {};
  ASSERT_TRUE(GetClientRect(editor, &client));
  EXPECT_EQ(client.right, lay::kEditorWidth);
  EXPECT_EQ(client.bottom, lay::kEditorHeight);

  host.ClearCalls();
  wintest::Click(editor, lay::kMuteSwitch.x + 10, lay::kMuteSwitch.y + 10);
  auto calls = [&](int opcode) {
    size_t count = 0;
    for (const auto& call : host.CallsOf(opcode)) count += call.index == kMute;
    return count;
  };
  ASSERT_TRUE(wintest::PumpUntil([&] { return calls(audioMasterEndEdit) >= 1; }));
  EXPECT_EQ(calls(audioMasterBeginEdit), 1u);
  EXPECT_EQ(calls(audioMasterAutomate), 1u);
  EXPECT_EQ(calls(audioMasterEndEdit), 1u);
  EXPECT_FLOAT_EQ(host.Effect()->getParameter(host.Effect(), kMute), 1.0f);

  EXPECT_EQ(host.Dispatch(effEditClose), 1);
  EXPECT_FALSE(IsWindow(editor));
}

}  // namespace
