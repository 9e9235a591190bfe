#include "effect/dsp/PeakLimiter.h"

#include <cfloat>
#include <cmath>

void PeakLimiter::SetRelease(int ms) {
  mFastCoefficient = std::exp(-1.0 / (ms * 0.25 / 1000.0 * mSampleRate));
  mSlowCoefficient = std::exp(-1.0 / (ms / 1000.0 * mSampleRate));
}

namespace {

// The per-sample state, held in locals while a block runs (the samples could
// alias the members as far as the compiler knows).
struct LimiterState {
  double envelope;
  double halfPeak;

  // Written with branches: past the start of a passage they go the same
  // way for long stretches (a new peak is rare under a slowly falling
  // envelope, and the envelope stays on one side of the half peak for
  // thousands of samples), so they cost next to nothing, and only the
  // chosen release is computed. The gain's test is written so that an
  // envelope that is not a number (after such a sample) gives no number
  // rather than an unlimited sample: the effect's output guard turns those
  // into silence, which is within full scale.
  //
  // The half peak is half of the envelope where the last rise ended. Each
  // rising sample sets it to half of itself: the release reads it only
  // after the rise has ended, when the last rising sample is that envelope.
  double Step(double x, double fast, double keepFast, double slow, double keepSlow) {
    const double a = std::fabs(x);
    if (a > envelope) {
      envelope = a;
      halfPeak = a * 0.5;
    } else {
      if (envelope > halfPeak) {
        envelope = keepFast * a + fast * envelope;
      } else {
        envelope = keepSlow * a + slow * envelope;
      }
    }
    if (!(envelope <= 1.0)) {
      return (1.0 / envelope) * x;
    }
    return x;
  }

  // Once per block: an envelope that is not finite (a sample that was not)
  // would stop the limiter for good, or silence it for good when infinite;
  // the limiter starts again from rest instead.
  void Settle() {
    if (!(envelope <= DBL_MAX && halfPeak <= DBL_MAX)) {
      envelope = 0.0;
      halfPeak = 0.0;
    }
  }
};

}  // namespace

void PeakLimiter::Process(double* samples, int n) {
  LimiterState state{mEnvelope, mHalfPeak};
  const double fast = mFastCoefficient, slow = mSlowCoefficient;
  const double keepFast = 1.0 - fast, keepSlow = 1.0 - slow;
  for (int i = 0; i < n; ++i) {
    samples[i] = state.Step(samples[i], fast, keepFast, slow, keepSlow);
  }
  state.Settle();
  mEnvelope = state.envelope;
  mHalfPeak = state.halfPeak;
}

void PeakLimiter::ProcessPair(PeakLimiter& left, double* leftSamples, PeakLimiter& right,
                              double* rightSamples, int n) {
  if (leftSamples == rightSamples) {
    left.Process(leftSamples, n);
    right.Process(rightSamples, n);
    return;
  }
  LimiterState l{left.mEnvelope, left.mHalfPeak};
  LimiterState r{right.mEnvelope, right.mHalfPeak};
  const double lFast = left.mFastCoefficient, lSlow = left.mSlowCoefficient;
  const double rFast = right.mFastCoefficient, rSlow = right.mSlowCoefficient;
  const double lKeepFast = 1.0 - lFast, lKeepSlow = 1.0 - lSlow;
  const double rKeepFast = 1.0 - rFast, rKeepSlow = 1.0 - rSlow;
  for (int i = 0; i < n; ++i) {
    leftSamples[i] = l.Step(leftSamples[i], lFast, lKeepFast, lSlow, lKeepSlow);
    rightSamples[i] = r.Step(rightSamples[i], rFast, rKeepFast, rSlow, rKeepSlow);
  }
  l.Settle();
  r.Settle();
  left.mEnvelope = l.envelope;
  left.mHalfPeak = l.halfPeak;
  right.mEnvelope = r.envelope;
  right.mHalfPeak = r.halfPeak;
}
