#include "effect/dsp/AutoGainMeter.h"

#include <cmath>

#include "effect/dsp/BlockMath.h"
#include "effect/dsp/Decibels.h"

void AutoGainMeter::SetSampleRate(int sampleRate) {
  if (sampleRate == mSampleRate) {
    return;
  }
  mSampleRate = sampleRate;
  mRiseCoefficient = std::exp(-1.0 / sampleRate);
  mFallCoefficient = std::exp(-1.0 / (sampleRate * 0.01));
  mPowerFrames = 0;
  mWindow.SetSampleRate(sampleRate);
  mWindow.SetRmsValue(0.0);
}

void AutoGainMeter::Clear() {
  mLevelMemoryDb = kClearedLevelDb;
  mTargetGain = 1.0;
  mSmoothedGain = 0.0;
}

double AutoGainMeter::Measure(const double* samples, int n) {
  MeasureLevel(samples, n);
  mSmoothedGain = Glide(mSmoothedGain, n);
  return mSmoothedGain;
}

void AutoGainMeter::MeasurePair(AutoGainMeter& left, const double* leftSamples,
                                AutoGainMeter& right, const double* rightSamples, int n,
                                double* leftGain, double* rightGain) {
  *leftGain = left.Measure(leftSamples, n);
  *rightGain = right.Measure(rightSamples, n);
}

// Per sample the gain moves as smoothed = c × smoothed + (1 − c) × target,
// with the rise coefficient while below the target and the fall coefficient
// otherwise. Each step lands between the gain and the target, so the gain
// never passes the target and one coefficient serves the whole block: n
// steps are target + (smoothed − target) × cⁿ, the same glide up to
// rounding, without a loop over the samples.
double AutoGainMeter::Glide(double smoothed, int n) {
  if (n <= 0) {
    return smoothed;
  }
  if (n != mPowerFrames) {
    mRisePower = std::pow(mRiseCoefficient, n);
    mFallPower = std::pow(mFallCoefficient, n);
    mPowerFrames = n;
  }
  const double power = mTargetGain > smoothed ? mRisePower : mFallPower;
  return mTargetGain + (smoothed - mTargetGain) * power;
}

void AutoGainMeter::MeasureLevel(const double* samples, int n) {
  mWindow.Push(samples, n);
  mLastRms = mWindow.ComputeRms();

  const double blockPeak = MagnitudePeakOfBlock(samples, n);

  const double source = mMode == 1.0 ? mLastRms : blockPeak;
  const double level = LinearToDb(source);
  // Only a finite level can be remembered: an infinite one would stand above
  // everything that follows until the next restart.
  if (level > mLevelMemoryDb && std::isfinite(level) && LinearToDb(blockPeak) > mGateDb) {
    mLevelMemoryDb = level;
    const double target = DbToLinear(GainForLevelDb(level, mReferenceDb));
    if (target != mTargetGain) {
      mTargetGain = target;
    }
  }
}

double AutoGainMeter::GainForLevelDb(double levelDb, double referenceDb) {
  // The gain that moves the level onto the reference. Below full scale this
  // is |level| + reference; above it the gain keeps falling, so a louder
  // level never gets more gain.
  const double gainDb = referenceDb - levelDb;
  return gainDb > kMaxGainDb ? kMaxGainDb : gainDb;
}
