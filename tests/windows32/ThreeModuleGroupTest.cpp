// One group shared by three Wine processes: a 64-bit VST3 instance and a
// 64-bit VST2 instance, each in the 64-bit build's host tool (its script
// command), and a 32-bit VST3 instance hosted here. A value set in any of
// them reaches the other two at their next block.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "tools/vst3host/LoadedPlugin.h"

namespace {

constexpr int kAnswerTimeoutMs = 180000;  // a loaded machine may be slow; only a hang runs into it
constexpr int kBlock = 256;

// A module in the 64-bit host tool, one script command line each way.
class ScriptedHost {
 public:
  explicit ScriptedHost(const std::string& module) {
    mStarted = mChild.Start({WIN64_HOST_TOOL, "script", module}, &mError);
  }
  std::string Ask(const std::string& command) {
    mChild.WriteLine(command);
    return Answer();
  }
  std::string Answer() {
    std::string line;
    return mChild.ReadLine(&line, kAnswerTimeoutMs) ? line : "<no answer> " + mError;
  }

 private:
  platform::ChildProcess mChild;
  bool mStarted = false;
  std::string mError;
};

// The 32-bit VST3 instance, driven as the host tool drives its own.
class HostedHere {
 public:
  HostedHere() {
    vst3host::LoadedPlugin loaded;
    if (!vst3host::LoadPlugin(WIN32_VST3_BUNDLE, &loaded, &mError)) return;
    mModule = std::move(loaded.module);
    mInstance = std::move(loaded.instance);
    if (!mInstance->Prepare(2, 48000.0, kBlock, false, false, &mError)) mInstance.reset();
  }
  ~HostedHere() { mInstance.reset(); }  // before the module that holds its code
  bool Ready() const { return mInstance != nullptr; }
  const std::string& Error() const { return mError; }

  // Sets a value from its text; it reaches the processor with the next block.
  bool Set(const std::string& title, const std::string& text) {
    const int index = mInstance->FindParameter(title);
    double normalized = 0;
    if (index < 0 || !mInstance->ParseValue(index, text, &normalized, &mError)) return false;
    mInstance->SetParameter(index, normalized);
    return true;
  }
  // One block; answers "TITLE=TEXT" of each value the plug-in changed in it.
  std::vector<std::string> Block() {
    std::vector<std::vector<double>> in(2, std::vector<double>(kBlock, 0.1)), out(2, std::vector<double>(kBlock));
    const double* inputs[2] = {in[0].data(), in[1].data()};
    double* outputs[2] = {out[0].data(), out[1].data()};
    mInstance->Process(inputs, outputs, kBlock, vst3host::TransportSettings());
    std::vector<std::string> changed;
    for (int index : mInstance->TakeChangedParameters()) {
      changed.push_back(mInstance->Parameters()[index].title + "=" + mInstance->HostValueText(index));
    }
    return changed;
  }

 private:
  std::unique_ptr<vst3host::Vst3Module> mModule;
  std::unique_ptr<vst3host::PluginInstance> mInstance;
  std::string mError;
};

bool Mentions(const std::vector<std::string>& changed, const std::string& prefix) {
  for (const std::string& change : changed) {
    if (change.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// One block in the host tool; true when it reports the change "TITLE=TEXT...".
testing::AssertionResult BlockReports(ScriptedHost& host, const std::string& change) {
  const std::string answer = host.Ask("process 256");
  if (answer.find("; " + change) != std::string::npos) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "no " << change << " in: " << answer;
}

TEST(ThreeModuleGroup, AValueSetInAnyModuleReachesTheOtherTwo) {
  ScriptedHost vst3(std::string("Z:") + WIN64_VST3_BUNDLE);
  ScriptedHost vst2(std::string("Z:") + WIN64_VST2_MODULE);
  HostedHere here;
  ASSERT_TRUE(here.Ready()) << here.Error();
  ASSERT_EQ(vst3.Answer(), "ready VelmarStratum");
  ASSERT_EQ(vst2.Answer().rfind("ready ", 0), 0u);

  ASSERT_EQ(vst3.Ask("set Group=Group 1"), "ok Group=Group 1");
  ASSERT_EQ(vst2.Ask("set Group=Group 1"), "ok Group=Group 1");
  ASSERT_TRUE(here.Set("Group", "Group 1")) << here.Error();
  here.Block();
  // Every member joined with the same (default) values; start from a settled group.
  vst3.Ask("process 256");
  vst2.Ask("process 256");
  here.Block();

  // A host's edit reaches its processor, which publishes it, with its next block.
  ASSERT_EQ(vst3.Ask("set Gain Level=-7"), "ok Gain Level=-7.0");
  vst3.Ask("process 256");
  EXPECT_TRUE(Mentions(here.Block(), "Gain Level=-7.0"));
  EXPECT_TRUE(BlockReports(vst2, "Gain Level=-7.0"));

  ASSERT_TRUE(here.Set("Stereo Width", "155")) << here.Error();
  here.Block();
  EXPECT_TRUE(BlockReports(vst3, "Stereo Width=155"));
  EXPECT_TRUE(BlockReports(vst2, "Stereo Width=155"));

  ASSERT_EQ(vst2.Ask("set Pan=-30").rfind("ok Pan=", 0), 0u);
  EXPECT_TRUE(Mentions(here.Block(), "Pan=-30"));
  EXPECT_TRUE(BlockReports(vst3, "Pan=-30"));
  EXPECT_EQ(vst3.Ask("get Gain Level"), "ok Gain Level=-7.0") << "earlier values stay";
}

}  // namespace
