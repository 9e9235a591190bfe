// stratum-host render: a sound file through the plug-in into a new WAV file.
#include <algorithm>
#include <cstdio>

#include "tools/stratum-host/AudioFile.h"
#include "tools/stratum-host/Commands.h"
#include "tools/stratum-host/Files.h"
#include "tools/stratum-host/LevelMeter.h"
#include "tools/stratum-host/Options.h"
#include "tools/stratum-host/ProgressBar.h"
#include "tools/vst3host/TextConvert.h"

namespace stratumhost {

namespace {

// Files longer than this show a progress bar.
constexpr double kProgressSeconds = 5.0;
// Frames read and written at a time (rounded down to whole blocks).
constexpr int kChunkFrames = 16384;

// Everything the render command line sets. Block, transport and precision go to the plug-in's
// preparation and processing; progress is on unless --no-progress is given.
struct RenderOptions {
  std::string bundle;
  std::string input;
  std::string output;
  int block = 512;
  // Applied in command-line order after any --state-in, so a later --set of the same name wins.
  std::vector<std::string> settings;  // "NAME=VALUE"
  std::string stateIn;
  std::string stateOut;
  TransportSettings transport;
  bool doublePrecision = false;
  bool progress = true;
};

// Reads flags in any order, each taking its value from the next argument through the reader; any
// argument that is no known flag goes to Positional as the bundle. Returns false with error set at
// the first bad argument, leaving options partly filled.
bool ParseRenderOptions(const std::vector<std::string>& args, RenderOptions* options, std::string* error) {
  OptionReader reader(args);
  while (!reader.Done()) {
    const std::string arg = reader.Next();
    std::string value;
    if (arg == "--in") {
      if (!reader.Value(arg, &options->input, error)) return false;
    } else if (arg == "--out") {
      if (!reader.Value(arg, &options->output, error)) return false;
    } else if (arg == "--block") {
      // The block is limited to 1 through 65536 frames, and the tempo below to 1 through 999 BPM.
      if (!reader.IntegerValue(arg, 1, 65536, &options->block, error)) return false;
    } else if (arg == "--set") {
      if (!reader.Value(arg, &value, error)) return false;
      options->settings.push_back(value);
    } else if (arg == "--state-in") {
      if (!reader.Value(arg, &options->stateIn, error)) return false;
    } else if (arg == "--state-out") {
      if (!reader.Value(arg, &options->stateOut, error)) return false;
    } else if (arg == "--tempo") {
      if (!reader.NumberValue(arg, 1.0, 999.0, &options->transport.tempo, error)) return false;
    } else if (arg == "--playing") {
      options->transport.playing = true;
    } else if (arg == "--double") {
      options->doublePrecision = true;
    } else if (arg == "--no-progress") {
      options->progress = false;
    } else if (!OptionReader::Positional(arg, &options->bundle, error)) {
      return false;
    }
  }
  // Checked only after every argument is read, so the three required values may come in any order;
  // an empty --in or --out value also fails here.
  if (options->bundle.empty() || options->input.empty() || options->output.empty()) {
    *error = "usage: stratum-host render BUNDLE --in IN.wav --out OUT.wav [options] (see --help)";
    return false;
  }
  return true;
}

// Applies each NAME=VALUE in order and stops at the first that fails; the settings before it stay
// applied.
bool ApplySettings(HostedPlugin& instance, const std::vector<std::string>& settings, std::string* error) {
  for (const std::string& setting : settings) {
    // Split at the first '=', so the value may hold more: "Mode=A=B" sets Mode to "A=B", and "Gain
    // Level=-7" sets "Gain Level" to "-7".
    const size_t equals = setting.find('=');
    if (equals == std::string::npos) {
      *error = "--set takes NAME=VALUE, not '" + setting + "'";
      return false;
    }
    int index = -1;
    if (!ApplySetting(instance, setting.substr(0, equals), setting.substr(equals + 1), &index, error)) {
      return false;
    }
  }
  return true;
}

// Runs the whole input through the plug-in into writer. The plug-in's latency
// is made up for: its first output frames are dropped and as many frames of
// silence are fed after the input, so that output lines up with input. The
// files are read and written in chunks of many blocks (a system call per
// block would cost more than the plug-in); the plug-in still gets blocks of
// the set size, the last one shorter.
// Interleaved stereo frames to two channels and back, through pointers the
// compiler may take as apart (the general loops below reload the stride).
void SplitStereo(const double* __restrict in, double* __restrict left, double* __restrict right, int frames) {
  // Frame i sits at in[2i] and in[2i+1]: L0 R0 L1 R1 gives left L0 L1 and right R0 R1.
  for (int i = 0; i < frames; ++i) {
    left[i] = in[2 * i];
    right[i] = in[2 * i + 1];
  }
}

// The reverse of SplitStereo: left[i] and right[i] go to out[2i] and out[2i+1].
void JoinStereo(const double* __restrict left, const double* __restrict right, double* __restrict out,
                int frames) {
  for (int i = 0; i < frames; ++i) {
    out[2 * i] = left[i];
    out[2 * i + 1] = right[i];
  }
}

// Returns false only when writing fails, with error set by the writer. The meter gets every frame
// that is written and none that is dropped.
bool RenderFrames(HostedPlugin& instance, AudioFileReader& reader, AudioFileWriter& writer,
                  const TransportSettings& transport, bool showProgress, LevelMeter* meter,
                  std::string* error) {
  const int block = instance.MaxBlockSize();
  const int inputs = instance.InputChannels();
  const int outputs = instance.OutputChannels();
  // A chunk is a whole number of blocks, at least one: block 512 gives 32 blocks, 16384 frames;
  // block 3000 gives 5 blocks, 15000 frames; block 20000 gives one block of 20000, above
  // kChunkFrames.
  const int chunk = block * std::max(1, kChunkFrames / block);
  std::vector<double> interleavedIn(static_cast<size_t>(chunk) * inputs);
  std::vector<double> interleavedOut(static_cast<size_t>(chunk) * outputs);
  std::vector<std::vector<double>> planarIn(inputs, std::vector<double>(block));
  std::vector<std::vector<double>> planarOut(outputs, std::vector<double>(block));
  std::vector<const double*> inPointers;
  std::vector<double*> outPointers;
  // The pointer arrays are built once; they stay valid because the planar vectors are never
  // resized.
  for (auto& channel : planarIn) inPointers.push_back(channel.data());
  for (auto& channel : planarOut) outPointers.push_back(channel.data());

  const int64_t total = reader.Frames();
  // Both start at the latency: with latency 64 the first 64 output frames are dropped and 64
  // frames of silence follow the input, so the frames written equal the frames read.
  int64_t toSkip = instance.LatencySamples();
  int64_t flush = toSkip;
  int64_t written = 0;
  // A bar appears only for inputs longer than five seconds, e.g. more than 240000 frames at 48000
  // Hz.
  ProgressBar progress(showProgress && total > kProgressSeconds * reader.SampleRate(), total);
  bool inputDone = false;
  // After the input ends, the loop goes on until the silence that makes up for the latency has
  // been fed; with no latency it ends at once.
  while (!inputDone || flush > 0) {
    int chunkFrames = 0;
    if (!inputDone) {
      chunkFrames = static_cast<int>(reader.Read(interleavedIn.data(), chunk));
      // A read of zero or fewer frames ends the input; continue goes back to the loop test, which
      // lets the flush run.
      if (chunkFrames <= 0) {
        inputDone = true;
        continue;
      }
    } else {
      // Silence goes in chunks: a flush of 40000 frames with a chunk of 16384 runs as 16384, 16384
      // and 7232.
      chunkFrames = static_cast<int>(std::min<int64_t>(flush, chunk));
      // Only the frames about to be used are zeroed; the rest of the buffer is not read.
      std::fill(interleavedIn.begin(), interleavedIn.begin() + static_cast<size_t>(chunkFrames) * inputs, 0.0);
      flush -= chunkFrames;
    }
    int kept = 0;  // frames of interleavedOut filled
    // Blocks of the plug-in's size, the last one shorter: 1000 chunk frames with block 512 run as
    // 512 and 488.
    for (int start = 0; start < chunkFrames; start += block) {
      const int frames = std::min(block, chunkFrames - start);
      const double* in = interleavedIn.data() + static_cast<size_t>(start) * inputs;
      if (inputs == 2) {
        SplitStereo(in, planarIn[0].data(), planarIn[1].data(), frames);
      } else {
        // General layout for other channel counts: channel c of frame i is at i * inputs + c.
        for (int c = 0; c < inputs; ++c) {
          double* to = planarIn[c].data();
          for (int i = 0; i < frames; ++i) to[i] = in[static_cast<size_t>(i) * inputs + c];
        }
      }
      instance.Process(inPointers.data(), outPointers.data(), frames, transport);
      // Skipping spans blocks: latency 700 with block 512 drops the whole first block (keep 0) and
      // 188 frames of the second, keeping 324.
      const int skip = static_cast<int>(std::min<int64_t>(toSkip, frames));
      toSkip -= skip;
      const int keep = frames - skip;
      double* out = interleavedOut.data() + static_cast<size_t>(kept) * outputs;
      // The meter sees only kept frames, so the dropped latency frames count neither in the peak
      // nor in the sum of squares.
      for (int c = 0; c < outputs; ++c) meter->Add(c, planarOut[c].data() + skip, keep);
      if (outputs == 2) {
        JoinStereo(planarOut[0].data() + skip, planarOut[1].data() + skip, out, keep);
      } else {
        for (int c = 0; c < outputs; ++c) {
          const double* from = planarOut[c].data() + skip;
          for (int i = 0; i < keep; ++i) out[static_cast<size_t>(i) * outputs + c] = from[i];
        }
      }
      // Counted once per block, not per channel: the meter's RMS divides each channel's sum by
      // this one frame count.
      meter->CountFrames(keep);
      kept += keep;
    }
    // A chunk that falls wholly within the latency writes nothing.
    if (kept > 0 && !writer.Write(interleavedOut.data(), kept, error)) return false;
    written += kept;
    progress.Update(written);
  }
  progress.Finish();
  return true;
}

}  // namespace

// The order matters: input and plug-in are opened, the state is loaded, --set is applied and the
// plug-in prepared, then the render goes to temporary files that are committed only when all of it
// succeeds. Returns kExitUsage for bad arguments and kExitFailed for any other failure.
int RunRender(const std::vector<std::string>& args) {
  RenderOptions options;
  std::string error;
  if (!ParseRenderOptions(args, &options, &error)) {
    ReportError(error);
    return kExitUsage;
  }

  AudioFileReader reader;
  if (!reader.Open(options.input, &error)) {
    ReportError(error);
    return kExitFailed;
  }
  // Mono and stereo only; this channel count is also what the plug-in is prepared for.
  if (reader.Channels() != 1 && reader.Channels() != 2) {
    ReportError("'" + options.input + "' has " + std::to_string(reader.Channels()) +
                " channels; only mono and stereo files can be rendered");
    return kExitFailed;
  }

  std::unique_ptr<HostedPlugin> plugin = OpenHostedPlugin(options.bundle, &error);
  if (plugin == nullptr) {
    ReportError(error);
    return kExitFailed;
  }
  HostedPlugin& instance = *plugin;
  // State comes first, so --set values override what the state file holds.
  if (!options.stateIn.empty() && !LoadStateFile(instance, options.stateIn, &error)) {
    ReportError(error);
    return kExitFailed;
  }
  if (!ApplySettings(instance, options.settings, &error) ||
      !instance.Prepare(reader.Channels(), reader.SampleRate(), options.block, options.doublePrecision, true,
                        &error)) {
    ReportError(error);
    return kExitFailed;
  }

  // Everything is written beside its final place and moved there at the end,
  // so a failed render leaves no partial file.
  const std::string temporaryOut = TemporaryPathBeside(options.output);
  std::string temporaryState;
  // Removes whatever temporary files exist and reports the message; temporaryState stays empty
  // until a state has been saved, so its file is removed only then.
  auto fail = [&](const std::string& message) {
    RemoveFile(temporaryOut);
    if (!temporaryState.empty()) RemoveFile(temporaryState);
    ReportError(message);
    return kExitFailed;
  };
  AudioFileWriter writer;
  // The file has the plug-in's output channel count, which may differ from the input's, as with a
  // mono input and a stereo output.
  if (!writer.Create(temporaryOut, instance.OutputChannels(), reader.SampleRate(), options.doublePrecision, &error)) {
    return fail("cannot write '" + options.output + "'");
  }
  LevelMeter meter(instance.OutputChannels());
  // Close is part of success, so an error while finishing the file also discards it.
  if (!RenderFrames(instance, reader, writer, options.transport, options.progress, &meter, &error) || !writer.Close(&error)) {
    return fail(error);
  }
  // The state is saved after the render, so it holds the values the plug-in ended with.
  if (!options.stateOut.empty() && !SaveStateToTemporary(instance, options.stateOut, &temporaryState, &error)) {
    return fail(error);
  }
  if (!CommitFile(temporaryOut, options.output, &error)) return fail(error);
  // The output is already committed when the state commit fails, so it is removed again rather
  // than left without its state.
  if (!temporaryState.empty() && !CommitFile(temporaryState, options.stateOut, &error)) {
    temporaryState.clear();
    RemoveFile(options.output);  // no half-finished result: output and state go together
    ReportError(error);
    return kExitFailed;
  }

  std::printf("wrote %s: %d channel%s, %s Hz, %s float\n", options.output.c_str(), instance.OutputChannels(),
              instance.OutputChannels() == 1 ? "" : "s", vst3host::FormatNumber(reader.SampleRate()).c_str(),
              options.doublePrecision ? "64-bit" : "32-bit");
  // Peak and RMS per output channel over the written frames, each shown in dBFS and as a linear
  // value.
  for (int c = 0; c < meter.Channels(); ++c) {
    std::printf("channel %d: peak %s, rms %s\n", c + 1, DescribeLevel(meter.Peak(c)).c_str(),
                DescribeLevel(meter.Rms(c)).c_str());
  }
  if (!options.stateOut.empty()) std::printf("wrote state %s\n", options.stateOut.c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace stratumhost
