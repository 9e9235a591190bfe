// The entry point of a Windows VST2 module: VSTPluginMain, which the
// module-definition file (Vst2Exports.def) also exports as the legacy name
// "main", and nothing else of the module is exported. The work is the
// adapter's; the module's own part is its factory hook.

#include "adapters/vst2/Vst2ModuleFactory.h"

extern "C" __declspec(dllexport) AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback hostCallback) {
  return CreateVst2Instance(hostCallback);
}
