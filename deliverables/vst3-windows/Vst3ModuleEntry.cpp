// The entry points of a Windows VST3 module: InitDll and ExitDll (what
// ModuleEntry and ModuleExit are on Linux) and GetPluginFactory, and nothing
// else of the module is exported (Vst3Exports.def). The work is the
// adapter's; the module's own part is its description and factory hook.

#include "adapters/vst3/Vst3ModuleFactory.h"
#include "platform/ModuleContaining.h"
#include "platform/ModuleHandle.h"
#include "pluginterfaces/base/fplatform.h"

namespace {

// Windows hands InitDll no handle: the module looks up the one it was
// loaded as, which stays the same while it is loaded.
void* LoadedModule() {
  return platform::ModuleHandleContaining(reinterpret_cast<const void*>(&LoadedModule));
}

}  // namespace

extern "C" {

SMTG_EXPORT_SYMBOL bool InitDll() { return EnterVst3Module(LoadedModule()); }

SMTG_EXPORT_SYMBOL bool ExitDll() { return ExitVst3Module(); }

SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory() {
  // Not every host calls InitDll first; the editor still finds its images.
  if (platform::ThisModuleHandle() == nullptr) platform::SetThisModuleHandle(LoadedModule());
  return AcquireVst3ModuleFactory();
}

}  // extern "C"
