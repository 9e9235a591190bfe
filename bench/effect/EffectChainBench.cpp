// The whole chain at 48 kHz, stereo or mono: every stage on (DC block, auto
// gain in RMS mode, width 150 %, clip, limiter) or every stage off, per block
// size and RMS window. "xRealTime" is how many seconds of audio one second of
// one core processes. BM_BlockCopy copies the same buffers a block hands
// over (frames × channels doubles in and out), so each figure can be read
// beside what the machine's memory copy does in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/effect/ChainRig.h"

namespace {

using bench_effect::ChainCase;
using bench_effect::ChainRig;

void SetRealTimeCounter(benchmark::State& state, int frames) {
  state.SetItemsProcessed(state.iterations() * frames);
  state.counters["xRealTime"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * frames / ChainRig::kRate,
                         benchmark::Counter::kIsRate);
}

// args: block size, every stage on (1) or off (0), RMS window in ms, stereo (1) or mono (0).
void BM_Chain(benchmark::State& state) {
  ChainCase c;
  c.frames = static_cast<int>(state.range(0));
  c.allOn = state.range(1) != 0;
  c.rmsMs = static_cast<int>(state.range(2));
  c.stereo = state.range(3) != 0;
  ChainRig rig(c);
  for (auto _ : state) {
    rig.ProcessNextBlock();
    benchmark::DoNotOptimize(rig.OutputLeft());
    benchmark::ClobberMemory();
  }
  SetRealTimeCounter(state, c.frames);
}

BENCHMARK(BM_Chain)
    ->ArgNames({"frames", "allOn", "rmsMs", "stereo"})
    ->ArgsProduct({{32, 64, 512}, {0, 1}, {100, 1000}, {1, 0}});

// args: block size. Two channels of doubles copied in to out, as a block
// passes through an effect that does nothing.
void BM_BlockCopy(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  const size_t bytes = sizeof(double) * static_cast<size_t>(frames);
  std::vector<double> inL(frames, 0.25), inR(frames, -0.25), outL(frames), outR(frames);
  for (auto _ : state) {
    std::memcpy(outL.data(), inL.data(), bytes);
    std::memcpy(outR.data(), inR.data(), bytes);
    benchmark::DoNotOptimize(outL.data());
    benchmark::DoNotOptimize(outR.data());
    benchmark::ClobberMemory();
  }
  SetRealTimeCounter(state, frames);
}
BENCHMARK(BM_BlockCopy)->ArgName("frames")->Arg(32)->Arg(64)->Arg(512);

}  // namespace
