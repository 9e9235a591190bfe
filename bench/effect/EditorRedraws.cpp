// Runs a fixed number of full editor redraws on the headless layer, for
// instruction counters:
//   effect_editor_redraws REDRAWS
// Under callgrind, --toggle-collect=RunMeasuredRedraws counts only the
// measured redraws (the set-up, image decoding and a first redraw are left
// out); divide by REDRAWS for the instructions per redraw.
#include <cstdio>
#include <cstdlib>

#include "bench/effect/ChainRig.h"
#include "editor/offscreen/IGraphicsOffscreen.h"

// Not inlined, so that a profiler can switch on around it by name.
__attribute__((noinline)) int RunMeasuredRedraws(IGraphicsOffscreen* graphics, int redraws) {
  int drawn = 0;
  for (int i = 0; i < redraws; ++i) {
    graphics->MarkAllControlsDirty();
    drawn += graphics->Tick() ? 1 : 0;
  }
  return drawn;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s REDRAWS\n", argv[0]);
    return 2;
  }
  const int redraws = std::atoi(argv[1]);
  if (redraws < 1) return 2;
  bench_effect::ChainRig rig(bench_effect::ChainCase{});
  rig.Effect().EditorOpened();
  auto* graphics = dynamic_cast<IGraphicsOffscreen*>(rig.Effect().Graphics());
  if (!graphics) {
    std::fprintf(stderr, "the effect's editor is not on the headless layer\n");
    return 1;
  }
  for (int i = 0; i < 30; ++i) rig.ProcessNextBlock();  // meters off their rest
  graphics->Tick();
  std::printf("%d\n", RunMeasuredRedraws(graphics, redraws));
  return 0;
}
