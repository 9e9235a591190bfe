/*
 * Builds a fixed input signal for each case, loads the bundle, prepares its processor, sends the
 * case's settings with the first block, and runs the signal through in blocks of the case's size,
 * collecting the output per channel. RenderCases lists the cases. WriteReference and ReadReference
 * move such outputs to and from a file, channel after channel, so a stored render can be compared
 * with a later one. Each reference file is named after its case.
 */
#include "tests/windows32/BundleRender.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tools/vst3host/HostParameterChanges.h"
#include "tools/vst3host/LoadedPlugin.h"
#include "tools/vst3host/PlanarProcess.h"
#include "tools/vst3host/TextConvert.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The input length in seconds: 48000 Hz gives 36000 frames and 44100 Hz gives 33075.
constexpr double kSeconds = 0.75;

// Two tones and a little noise from a fixed generator, the same on every
// system; the right channel differs from the left.
Planar Input(const RenderCase& c) {
  const size_t frames = static_cast<size_t>(c.sampleRate * kSeconds);
  Planar in(static_cast<size_t>(c.channels), std::vector<float>(frames));
  uint32_t noise = 12345;
  for (size_t s = 0; s < frames; ++s) {
    const double t = static_cast<double>(s) / c.sampleRate;
    // The generator state wraps modulo 2^32 through uint32_t arithmetic, so the sequence is
    // identical on 32-bit and 64-bit builds.
    noise = noise * 1664525u + 1013904223u;
    // The top 24 bits scaled by 2^24 lie in [0, 1). Shifting by 0.5 and scaling by 0.02 gives
    // noise within ±0.01.
    const double hiss = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.02;
    in[0][s] = static_cast<float>(0.45 * std::sin(2 * 3.141592653589793 * 220.0 * t) + hiss);
    if (c.channels > 1) in[1][s] = static_cast<float>(0.3 * std::sin(2 * 3.141592653589793 * 331.0 * t) - hiss);
  }
  return in;
}

// Finds a parameter by title with a linear scan, so the first parameter with a matching title
// wins. Indices whose info query fails are skipped. Returns false if no parameter matches.
bool FindParameter(IEditController& controller, const char* title, ParamID* id) {
  for (int32 i = 0; i < controller.getParameterCount(); ++i) {
    ParameterInfo info = {};
    if (controller.getParameterInfo(i, info) == kResultOk && vst3host::Utf16ToUtf8(info.title) == title) {
      *id = info.id;
      return true;
    }
  }
  return false;
}

}  // namespace

const std::vector<RenderCase>& RenderCases() {
  // Built once on first call. Case names also serve as reference file names.
  static const std::vector<RenderCase> cases = {
      {"stereo-defaults", 2, 48000.0, 512, {}},
      {"stereo-shaped", 2, 44100.0, 333,
       {{"DC Block", 1}, {"Gain Level", 9}, {"Pan", -40}, {"Stereo Width", 170}, {"Auto Gain On/Off", 1},
        {"Limit", 1}, {"Phase Rev. L", 1}}},
      {"mono-shaped", 1, 48000.0, 100, {{"Gain Level", -6}, {"Clip", 1}, {"Limit", 1}}},
  };
  return cases;
}

bool RenderThroughBundle(const std::string& path, const RenderCase& c, Planar* output, std::string* error) {
  vst3host::LoadedPlugin loaded;
  if (!vst3host::LoadPlugin(path, &loaded, error)) return false;
  vst3host::PluginInstance& plugin = *loaded.instance;
  if (!plugin.Prepare(c.channels, c.sampleRate, c.block, false, false, error)) return false;

  // The settings reach the processor as changes in the first block, as a
  // host sends what it set before playing.
  vst3host::HostParameterChanges changes;
  for (const auto& setting : c.settings) {
    ParamID id = 0;
    if (!FindParameter(*plugin.Controller(), setting.first, &id)) {
      *error = std::string("no parameter ") + setting.first;
      return false;
    }
    // The controller's own mapping turns the plain value into a normalized one. That value is both
    // set on the controller and queued for the processor.
    const ParamValue normalized = plugin.Controller()->plainParamToNormalized(id, setting.second);
    plugin.Controller()->setParamNormalized(id, normalized);
    changes.Add(id, 0, normalized);
  }

  const Planar in = Input(c);
  const size_t frames = in[0].size();
  output->assign(in.size(), std::vector<float>(frames));
  for (size_t start = 0; start < frames; start += static_cast<size_t>(c.block)) {
    // The last block may be short. For example, 33075 frames in blocks of 333 gives 99 full blocks
    // and a final one of 108.
    const size_t count = std::min(frames - start, static_cast<size_t>(c.block));
    Planar blockIn(in.size()), blockOut(in.size(), std::vector<float>(count));
    for (size_t ch = 0; ch < in.size(); ++ch) blockIn[ch].assign(in[ch].begin() + start, in[ch].begin() + start + count);
    vst3host::BlockExtras extras;
    // Only the first block carries the queued settings. Later blocks run without changes.
    if (start == 0) extras.inputChanges = &changes;
    if (vst3host::ProcessPlanar(*plugin.Processor(), blockIn, blockOut, extras) != kResultOk) {
      *error = "process failed at frame " + std::to_string(start);
      return false;
    }
    for (size_t ch = 0; ch < in.size(); ++ch) std::copy(blockOut[ch].begin(), blockOut[ch].end(), (*output)[ch].begin() + start);
  }
  loaded.instance.reset();  // before the module that holds its code
  return true;
}

std::string ReferenceFileName(const RenderCase& c) { return std::string(c.name) + ".f32"; }

// Bytes are written low first whatever the machine's byte order. After one short write, the &&
// skips the remaining writes.
bool WriteReference(const std::string& path, const Planar& output) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool written = true;
  for (const auto& channel : output) {
    for (float v : channel) {
      uint32_t bits;
      std::memcpy(&bits, &v, 4);
      const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                      static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
      written = written && std::fwrite(bytes, 1, 4, file) == 4;
    }
  }
  // A failing fclose also reports a failed write, since buffered bytes are only flushed there.
  return std::fclose(file) == 0 && written;
}

bool ReadReference(const std::string& path, int channels, Planar* output) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::vector<float> samples;
  unsigned char bytes[4];
  while (std::fread(bytes, 1, 4, file) == 4) {
    const uint32_t bits = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    float v;
    std::memcpy(&v, &bits, 4);
    samples.push_back(v);
  }
  std::fclose(file);
  // An empty file, a zero channel count, or a sample count that does not divide evenly among the
  // channels is refused.
  if (channels <= 0 || samples.empty() || samples.size() % static_cast<size_t>(channels) != 0) return false;
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  output->assign(static_cast<size_t>(channels), std::vector<float>(frames));
  for (size_t ch = 0; ch < output->size(); ++ch) {
    // Channel ch occupies samples [ch * frames, (ch + 1) * frames) of the file.
    std::copy(samples.begin() + ch * frames, samples.begin() + (ch + 1) * frames, (*output)[ch].begin());
  }
  return true;
}
