#include "effect/dsp/BlockMath.h"

#include <cmath>

#include "effect/dsp/Double2.h"

void ScaleBlock(double* samples, int n, double factor) {
  const Double2 f = Splat2(factor);
  int i = 0;
  for (; i + 2 <= n; i += 2) Store2(samples + i, Load2(samples + i) * f);
  for (; i < n; ++i) samples[i] *= factor;
}

void ClipBlock(double* samples, int n) {
  const Double2 top = Splat2(1.0), bottom = Splat2(-1.0);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    // Min2 (top, x) is x > 1 ? 1 : x; Max2 (bottom, x) is x < -1 ? -1 : x.
    Store2(samples + i, Max2(bottom, Min2(top, Load2(samples + i))));
    Store2(samples + i + 2, Max2(bottom, Min2(top, Load2(samples + i + 2))));
  }
  for (; i < n; ++i) {
    if (samples[i] > 1.0) samples[i] = 1.0;
    if (samples[i] < -1.0) samples[i] = -1.0;
  }
}

namespace {

// The larger of the two lanes (each already the largest of its samples).
double LargerLane(Double2 v) { return v[1] > v[0] ? v[1] : v[0]; }

// One step of ShapeBlock on two neighbouring frames (or, in the lanes' first
// halves, on one). Width and clip are template switches, so that each
// variant's loop has no test per sample.
template <bool kWidth, bool kClip>
inline void ShapeStep(Double2& l, Double2& r, Double2 gain, Double2 panLeft, Double2 panRight,
                      Double2 mid, Double2 side, Double2 top, Double2 bottom) {
  l = l * gain * panLeft;
  r = r * gain * panRight;
  if (kWidth) {
    // Halving is exact, so (x × 0.5) × f is x × (0.5 × f): mid and side
    // carry the halving in their factors.
    const Double2 m = (l + r) * mid;
    const Double2 s = (l - r) * side;
    l = m + s;
    r = m - s;
  }
  if (kClip) {
    l = Max2(bottom, Min2(top, l));  // x > 1 ? 1 : x, then x < -1 ? -1 : x
    r = Max2(bottom, Min2(top, r));
  }
}

template <bool kWidth, bool kClip>
void ShapeLoop(double* left, double* right, int n, const BlockShape& shape) {
  const Double2 gain = Splat2(shape.gain);
  const Double2 panLeft = Splat2(shape.panLeft), panRight = Splat2(shape.panRight);
  const Double2 mid = Splat2(0.5 * (shape.scaleMid ? shape.midFactor : 1.0));
  const Double2 side = Splat2(0.5 * shape.sideFactor);
  const Double2 top = Splat2(1.0), bottom = Splat2(-1.0);
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    Double2 l = Load2(left + i), r = Load2(right + i);
    ShapeStep<kWidth, kClip>(l, r, gain, panLeft, panRight, mid, side, top, bottom);
    Store2(left + i, l);
    Store2(right + i, r);
  }
  if (i < n) {
    Double2 l = Splat2(left[i]), r = Splat2(right[i]);
    ShapeStep<kWidth, kClip>(l, r, gain, panLeft, panRight, mid, side, top, bottom);
    left[i] = l[0];
    right[i] = r[0];
  }
}

}  // namespace

void ShapeBlock(double* left, double* right, int n, const BlockShape& shape) {
  if (shape.width) {
    if (shape.clip) {
      ShapeLoop<true, true>(left, right, n, shape);
    } else {
      ShapeLoop<true, false>(left, right, n, shape);
    }
  } else if (shape.clip) {
    ShapeLoop<false, true>(left, right, n, shape);
  } else if (shape.gain != 1.0 || shape.panLeft != 1.0 || shape.panRight != 1.0) {
    ShapeLoop<false, false>(left, right, n, shape);
  }  // (else every factor is 1: nothing changes)
}

double SignedPeakOfBlock(const double* samples, int n) {
  // The largest value does not depend on the order the samples are met in,
  // so four lanes keep four running peaks.
  Double2 peak01 = Splat2(0.0), peak23 = Splat2(0.0);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    peak01 = Max2(Load2(samples + i), peak01);
    peak23 = Max2(Load2(samples + i + 2), peak23);
  }
  double result = LargerLane(Max2(peak01, peak23));
  for (; i < n; ++i) {
    if (samples[i] > result) result = samples[i];
  }
  return result;
}

double MagnitudePeakOfBlock(const double* samples, int n) {
  Double2 peak01 = Splat2(0.0), peak23 = Splat2(0.0);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    peak01 = Max2(Abs2(Load2(samples + i)), peak01);
    peak23 = Max2(Abs2(Load2(samples + i + 2)), peak23);
  }
  double result = LargerLane(Max2(peak01, peak23));
  for (; i < n; ++i) {
    const double a = std::fabs(samples[i]);
    if (a > result) result = a;
  }
  return result;
}

double SumOfSquaresOfBlock(const double* samples, int n) {
  Double2 s01 = Splat2(0.0), s23 = Splat2(0.0);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const Double2 a = Load2(samples + i), b = Load2(samples + i + 2);
    s01 += a * a;
    s23 += b * b;
  }
  double s0 = s01[0];
  for (; i < n; ++i) s0 += samples[i] * samples[i];
  return (s0 + s01[1]) + (s23[0] + s23[1]);
}
