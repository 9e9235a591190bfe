// The effect's own editor on the headless layer, fed by the chain: one
// editor tick after 40 ms of audio (stereo 48 kHz, blocks of 64, every stage
// on) has moved the meters and read-outs, and a full redraw of every
// control. The audio between ticks is not timed. At 25 ticks per second the
// editor's cost per second is 25 times the tick.
#include <benchmark/benchmark.h>

#include "bench/effect/ChainRig.h"
#include "editor/offscreen/IGraphicsOffscreen.h"

namespace {

using bench_effect::ChainCase;
using bench_effect::ChainRig;

constexpr int kBlocksPerTick = 30;  // 40 ms of blocks of 64 at 48 kHz

// The effect's editor, shown; the tools' build of the effect makes it on the
// headless layer.
IGraphicsOffscreen* HeadlessEditor(ChainRig& rig, benchmark::State& state) {
  rig.Effect().EditorOpened();
  auto* graphics = dynamic_cast<IGraphicsOffscreen*>(rig.Effect().Graphics());
  if (!graphics) state.SkipWithError("the effect's editor is not on the headless layer");
  return graphics;
}

void BM_EditorTickMetersMoving(benchmark::State& state) {
  ChainRig rig(ChainCase{});
  IGraphicsOffscreen* graphics = HeadlessEditor(rig, state);
  if (!graphics) return;
  graphics->Tick();
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kBlocksPerTick; ++i) rig.ProcessNextBlock();
    state.ResumeTiming();
    benchmark::DoNotOptimize(graphics->Tick());
  }
}
BENCHMARK(BM_EditorTickMetersMoving);

void BM_EditorFullRedraw(benchmark::State& state) {
  ChainRig rig(ChainCase{});
  IGraphicsOffscreen* graphics = HeadlessEditor(rig, state);
  if (!graphics) return;
  for (auto _ : state) {
    graphics->MarkAllControlsDirty();
    benchmark::DoNotOptimize(graphics->Tick());
  }
}
BENCHMARK(BM_EditorFullRedraw);

}  // namespace
