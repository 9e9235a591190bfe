// The Windows bundle's entry points as hosts call them: some call InitDll
// before anything else and ExitDll last, others only ever call
// GetPluginFactory. Either way an instance of the effect is made, with its
// editor's images found in the module.

#include <gtest/gtest.h>

#include "platform/LoadableModule.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"

using namespace Steinberg;

namespace {

using GetFactoryProc = IPluginFactory*(PLUGIN_API*)();
using EntryProc = bool (*)();

class WindowsEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(module.Open(STRATUM_VST3_WIN_MODULE_FILE, &error)) << error;
    getFactory = reinterpret_cast<GetFactoryProc>(module.Symbol("GetPluginFactory"));
    initDll = reinterpret_cast<EntryProc>(module.Symbol("InitDll"));
    exitDll = reinterpret_cast<EntryProc>(module.Symbol("ExitDll"));
    ASSERT_NE(getFactory, nullptr);
    ASSERT_NE(initDll, nullptr);
    ASSERT_NE(exitDll, nullptr);
  }

  // Makes an instance of the factory's one class, initialises and frees it.
  static void MakeInstance(IPluginFactory* factory) {
    ASSERT_NE(factory, nullptr);
    PClassInfo info;
    ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
    Vst::IComponent* component = nullptr;
    ASSERT_EQ(factory->createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component)),
              kResultOk);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->initialize(nullptr), kResultOk);
    EXPECT_EQ(component->terminate(), kResultOk);
    component->release();
  }

  platform::LoadableModule module;
  GetFactoryProc getFactory = nullptr;
  EntryProc initDll = nullptr;
  EntryProc exitDll = nullptr;
};

TEST_F(WindowsEntryTest, HostThatCallsInitDllAndExitDll) {
  ASSERT_TRUE(initDll());
  IPluginFactory* factory = getFactory();
  MakeInstance(factory);
  // Every call hands out one reference to the same factory.
  IPluginFactory* again = getFactory();
  EXPECT_EQ(again, factory);
  again->release();
  factory->release();
  EXPECT_TRUE(exitDll());
}

TEST_F(WindowsEntryTest, HostThatOnlyCallsGetPluginFactory) {
  IPluginFactory* factory = getFactory();
  MakeInstance(factory);
  factory->release();
}

}  // namespace
