#pragma once

// One effect instance set up like a host at 48 kHz, fed blocks of noise:
// shared by the chain benchmark and the fixed-count block runner that
// instruction counters (callgrind, perf stat) use.

#include <cstddef>
#include <memory>
#include <random>
#include <vector>

#include "core/IFxParam.h"
#include "effect/VelmarStratum.h"
#include "testsupport/PrivateSegmentNamespace.h"

namespace bench_effect {

struct ChainCase {
  int frames = 64;
  bool allOn = true;  // DC block, auto gain (RMS), width 150 %, clip, limiter
  int rmsMs = 1000;
  bool stereo = true;
};

class ChainRig {
 public:
  static constexpr double kRate = 48000.0;

  explicit ChainRig(const ChainCase& c) : mFrames(c.frames), mOutL(c.frames), mOutR(c.frames) {
    testsupport::UsePrivateSegmentNamespace();
    mFx = std::make_unique<VelmarStratum>();
    mFx->NotifyAllParams(SourceReset);
    mFx->ChangeSampleRate(kRate);
    mFx->ChangeBlockSize(c.frames);
    mFx->ConnectInputs(0, 2, false);
    mFx->ConnectInputs(0, c.stereo ? 2 : 1, true);
    mFx->ConnectOutputs(0, 2, true);
    mFx->ResetProcessing();
    Set(kRmsWindowSize, c.rmsMs);
    if (c.allOn) {
      Set(kDcBlock, 1);
      Set(kAutoGainMode, 1);
      Set(kAutoGainOnOff, 1);
      Set(kStereoWidth, 150);
      Set(kClip, 1);
      Set(kLimit, 1);
    }
    // Ten seconds of differing noise on both channels, cycled. The effect
    // never writes its inputs, so blocks point straight into it.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> noise(-0.5, 0.5);
    const size_t total = static_cast<size_t>(kRate) * 10;
    mSourceL.resize(total);
    mSourceR.resize(total);
    for (size_t i = 0; i < total; ++i) {
      mSourceL[i] = noise(rng);
      mSourceR[i] = noise(rng);
    }
  }

  void ProcessNextBlock() {
    if (mPosition + static_cast<size_t>(mFrames) > mSourceL.size()) mPosition = 0;
    double* inputs[2] = {mSourceL.data() + mPosition, mSourceR.data() + mPosition};
    double* outputs[2] = {mOutL.data(), mOutR.data()};
    mPosition += static_cast<size_t>(mFrames);
    mFx->ProcessAudio(inputs, outputs, mFrames);
  }

  const double* OutputLeft() const { return mOutL.data(); }
  VelmarStratum& Effect() { return *mFx; }

 private:
  void Set(int paramIdx, double value) {
    mFx->GetParam(paramIdx)->SetValueClamped(value);
    mFx->ParamChanged(paramIdx, SourceHost);
  }

  int mFrames;
  std::unique_ptr<VelmarStratum> mFx;
  std::vector<double> mSourceL, mSourceR, mOutL, mOutR;
  size_t mPosition = 0;
};

}  // namespace bench_effect
