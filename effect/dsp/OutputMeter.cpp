/*
 * Meters the stereo output once per block. Measure feeds both RMS windows, clears samples that are
 * not finite and advances the four level envelopes. UpdateHolds then lifts the holds and maxima
 * from those envelopes, and AdvanceHoldPeriod restarts the holds on a fixed count of blocks.
 * FillDisplay turns envelopes and holds into meter positions, and turns the maxima into read-out
 * texts, formatting a text only when its maximum has changed.
 */
#include "effect/dsp/OutputMeter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "effect/dsp/BlockMath.h"
#include "effect/dsp/Decibels.h"

namespace {

void ZeroNonFinite(double* samples, int n) {
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(samples[i])) {
      samples[i] = 0.0;
    }
  }
}

}  // namespace

void OutputMeter::SetSampleRate(int sampleRate) {
  mWindowL.SetSampleRate(sampleRate);
  mWindowR.SetSampleRate(sampleRate);
}

void OutputMeter::SetWindowMs(int ms) {
  mWindowL.Window(ms);
  mWindowR.Window(ms);
}

void OutputMeter::SetBlockSize(int sampleRate, int n) {
  // Integer division: 48000 Hz in blocks of 512 gives 93 blocks per second. The release is then
  // 0.01^(1/93), so the envelope falls to 1% (−40 dB) after 93 blocks.
  mBlocksPerSecond = n > 0 ? sampleRate / n : 0;
  const double blocks = static_cast<double>(mBlocksPerSecond);
  const double release = std::pow(0.01, 1.0 / (blocks * 1000.0 * 0.001));
  for (LevelEnvelope& envelope : mEnvelopes) {
    envelope.SetCoefficients(0.0, release);
  }
}

void OutputMeter::Measure(double* left, double* right, int n) {
  mWindowL.Push(left, n);
  mWindowR.Push(right, n);
  const double rmsL = mWindowL.ComputeRms();
  const double rmsR = mWindowR.ComputeRms();
  // The fault flags exist only after ComputeRms, so the scan has to follow it.
  if (mWindowL.LastPushHadFault() || mWindowR.LastPushHadFault()) {
    // Rare, so the scan costs nothing in ordinary blocks.
    ZeroNonFinite(left, n);
    ZeroNonFinite(right, n);
  }
  // The samples are now all finite, so the block peaks cannot be poisoned.
  const double peakL = SignedPeakOfBlock(left, n);
  const double peakR = SignedPeakOfBlock(right, n);
  mEnvelopes[kPeakL].Update(std::fabs(peakL));
  mEnvelopes[kPeakR].Update(std::fabs(peakR));
  mEnvelopes[kRmsL].Update(std::fabs(rmsL));
  mEnvelopes[kRmsR].Update(std::fabs(rmsR));
}

void OutputMeter::AdvanceHoldPeriod() {
  // The test runs before the count: with 93 blocks per second the holds restart on every 280th
  // call, leaving 279 blocks per period. A rate of 0 restarts them on each call.
  if (mHoldCounter >= 3 * mBlocksPerSecond) {
    for (HighestLevel& hold : mHold) {
      hold.Reset();
    }
    mHoldCounter = 0;
  }
  ++mHoldCounter;
}

void OutputMeter::ResetPeakHolds() {
  for (int level : {kPeakL, kPeakR}) {
    mHold[level].Reset();
    mMaximum[level].Reset();
  }
}

void OutputMeter::ResetRmsHolds() {
  for (int level : {kRmsL, kRmsR}) {
    mHold[level].Reset();
    mMaximum[level].Reset();
  }
}

double OutputMeter::MeterPosition(double db) {
  const double position = (db + kMeterRangeDb) / kMeterRangeDb;
  // The negated test also sends a NaN level to 0. For example, −12 dB gives (−12 + 24) / 24 = 0.5.
  if (!(position > 0.0)) {
    return 0.0;  // also -inf (silence)
  }
  return position > 1.0 ? 1.0 : position;
}

void OutputMeter::FormatReadOut(double db, char* out, int outSize) {
  if (db < kReadOutFloorDb) {
    std::snprintf(out, static_cast<size_t>(outSize), "-inf");
  } else {
    // "%2.2f", written without the C library so that a host's decimal-comma
    // locale cannot change it.
    char text[400];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof(text), db, std::chars_format::fixed, 2);
    const size_t length = static_cast<size_t>(result.ptr - text);
    std::snprintf(out, static_cast<size_t>(outSize), "%.*s", static_cast<int>(length), text);
  }
}

void OutputMeter::UpdateHolds() {
  // A hold takes a level above it (in dB, above the floor too); a maximum
  // follows a hold above it. (The RMS maxima follow a greater or equal hold,
  // which gives the same value.)
  for (int level = 0; level < kLevelCount; ++level) {
    HighestLevel& hold = mHold[level];
    const double linear = std::fabs(mEnvelopes[level].Value());
    // An envelope that is no number fails this test, so the hold keeps its level.
    if (linear > hold.linear) {
      hold.linear = linear;
      const double db = LinearToDb(linear);
      if (db > hold.db) hold.db = db;
    }
    HighestLevel& maximum = mMaximum[level];
    if (hold.linear > maximum.linear) {
      maximum.linear = hold.linear;
      if (hold.db > maximum.db) maximum.db = hold.db;
    }
  }
}

void OutputMeter::UpdateDisplay(MeterDisplay& display) {
  UpdateHolds();
  FillDisplay(display);
}

void OutputMeter::FillDisplay(MeterDisplay& display) {
  // fmax passes over a NaN side and takes the other channel's maximum.
  const double peakMax = std::fmax(mMaximum[kPeakL].db, mMaximum[kPeakR].db);
  const double rmsMax = std::fmax(mMaximum[kRmsL].db, mMaximum[kRmsR].db);
  display.peakTextChanged = !mTextsShown || peakMax != mShownPeakMax;
  display.rmsTextChanged = !mTextsShown || rmsMax != mShownRmsMax;
  if (display.peakTextChanged) {
    FormatReadOut(peakMax, display.peakText, sizeof(display.peakText));
    mShownPeakMax = peakMax;
  }
  if (display.rmsTextChanged) {
    FormatReadOut(rmsMax, display.rmsText, sizeof(display.rmsText));
    mShownRmsMax = rmsMax;
  }
  mTextsShown = true;

  for (int level = 0; level < kLevelCount; ++level) {
    const double levelDb = LinearToDb(std::fabs(mEnvelopes[level].Value()));
    display.meterValues[level] = MeterPosition(levelDb);
    // The hold markers take the upper four slots, after the four live levels.
    display.meterValues[kLevelCount + level] = MeterPosition(mHold[level].db);
  }
}
