#include "effect/dsp/BlockMath.h"

#include <cmath>

#include "effect/dsp/Double2.h"

void ScaleBlock(double* samples, int n, double factor) {
  const Double2 f = Splat2(factor);
  int i = 0;
  for (; i + 2 <= n; i += 2) Store2(samples + i, Load2(samples + i) * f);
  for (; i < n; ++i) samples[i] *= factor;
}

void ScaleBlockPair(double* left, double leftFactor, double* right, double rightFactor, int n) {
  const Double2 fl = Splat2(leftFactor), fr = Splat2(rightFactor);
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    Store2(left + i, Load2(left + i) * fl);
    Store2(right + i, Load2(right + i) * fr);
  }
  for (; i < n; ++i) {
    left[i] *= leftFactor;
    right[i] *= rightFactor;
  }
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

void MidSideBlock(double* left, double* right, int n, bool scaleMid, double midFactor,
                  double sideFactor) {
  // Without scaling the mid, its factor is 1: m × 1 is m exactly. Halving
  // is exact, so (x × 0.5) × f is x × (0.5 × f), one product fewer.
  const double mf = scaleMid ? midFactor : 1.0;
  const Double2 m2 = Splat2(0.5 * mf), s2 = Splat2(0.5 * sideFactor);
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const Double2 l = Load2(left + i), r = Load2(right + i);
    const Double2 m = (l + r) * m2;
    const Double2 s = (l - r) * s2;
    Store2(left + i, m + s);
    Store2(right + i, m - s);
  }
  for (; i < n; ++i) {
    const double m = (left[i] + right[i]) * m2[0];
    const double s = (left[i] - right[i]) * s2[0];
    left[i] = m + s;
    right[i] = m - s;
  }
}

namespace {

// The larger of the two lanes (each already the largest of its samples).
double LargerLane(Double2 v) { return v[1] > v[0] ? v[1] : v[0]; }

}  // namespace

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
