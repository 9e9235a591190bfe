// Runs a fixed number of blocks of one chain case, for instruction counters:
//   effect_chain_blocks FRAMES ALL_ON(0|1) RMS_MS STEREO(0|1) BLOCKS
// Under callgrind, --toggle-collect=RunMeasuredBlocks counts only the
// measured blocks (the set-up and a warm-up second are left out); divide by
// BLOCKS for the instructions per block.
#include <cstdio>
#include <cstdlib>

#include "bench/effect/ChainRig.h"

// Not inlined, so that a profiler can switch on around it by name.
__attribute__((noinline)) void RunMeasuredBlocks(bench_effect::ChainRig& rig, int blocks) {
  for (int i = 0; i < blocks; ++i) rig.ProcessNextBlock();
}

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s FRAMES ALL_ON RMS_MS STEREO BLOCKS\n", argv[0]);
    return 2;
  }
  bench_effect::ChainCase c;
  c.frames = std::atoi(argv[1]);
  c.allOn = std::atoi(argv[2]) != 0;
  c.rmsMs = std::atoi(argv[3]);
  c.stereo = std::atoi(argv[4]) != 0;
  const int blocks = std::atoi(argv[5]);
  if (c.frames < 1 || blocks < 1) return 2;
  bench_effect::ChainRig rig(c);
  // One second first, so that the RMS windows are full and the glides settled.
  for (int i = 0; i < static_cast<int>(bench_effect::ChainRig::kRate) / c.frames; ++i) {
    rig.ProcessNextBlock();
  }
  RunMeasuredBlocks(rig, blocks);
  std::printf("%g\n", rig.OutputLeft()[0]);  // keeps the work observable
  return 0;
}
