// What one more instance of a plug-in costs, measured the way a host meets
// it:
//   stratum-instance-cost BUNDLE [INSTANCES]
// prints the module load time (open the module, enter it, read its
// factory), the first instance's time (create, initialise, prepare for
// stereo 48 kHz blocks of 64 frames) and the resident memory each further
// instance adds, averaged over INSTANCES (16 by default) prepared instances.
// Run it in a fresh process each time: a second load in one process finds
// the module's libraries already mapped.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tools/vst3host/LoadedPlugin.h"
#include "tools/vst3host/Vst3Module.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Resident set size in bytes (the second field of /proc/self/statm, in pages).
long long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * 4096;
}

std::unique_ptr<vst3host::PluginInstance> PreparedInstance(vst3host::Vst3Module& module) {
  std::string error;
  std::unique_ptr<vst3host::PluginInstance> instance = vst3host::CreateFirstEffect(module, &error);
  if (!instance || !instance->Prepare(2, 48000.0, 64, false, false, &error)) {
    std::fprintf(stderr, "stratum-instance-cost: %s\n", error.c_str());
    return nullptr;
  }
  return instance;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s BUNDLE [INSTANCES]\n", argv[0]);
    return 2;
  }
  const int count = argc == 3 ? std::atoi(argv[2]) : 16;
  if (count < 1) return 2;

  const Clock::time_point loadStart = Clock::now();
  std::string error;
  std::unique_ptr<vst3host::Vst3Module> module = vst3host::Vst3Module::Load(argv[1], &error);
  if (!module) {
    std::fprintf(stderr, "stratum-instance-cost: %s\n", error.c_str());
    return 1;
  }
  const double loadMs = MillisecondsSince(loadStart);
  const Clock::time_point firstStart = Clock::now();
  std::vector<std::unique_ptr<vst3host::PluginInstance>> instances;
  instances.push_back(PreparedInstance(*module));
  if (!instances.back()) return 1;
  const double firstMs = MillisecondsSince(firstStart);

  const long long before = ResidentBytes();
  for (int i = 0; i < count; ++i) {
    instances.push_back(PreparedInstance(*module));
    if (!instances.back()) return 1;
  }
  const long long after = ResidentBytes();

  std::printf("module load (open, enter, factory): %.2f ms\n", loadMs);
  std::printf("first instance (create, initialise, prepare): %.2f ms\n", firstMs);
  std::printf("load + first instance: %.2f ms\n", loadMs + firstMs);
  std::printf("resident growth per added instance: %.1f KiB (%d instances)\n",
              static_cast<double>(after - before) / count / 1024.0, count);
  instances.clear();  // before the module that holds their code
  return 0;
}
