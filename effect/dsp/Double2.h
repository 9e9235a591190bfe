#pragma once

#include <cmath>
#include <cstring>

// Two doubles handled as one value, for loops that do the same arithmetic on
// two independent lanes: the left and right channel of one frame (recursive
// filters, whose samples must go in order) or two neighbouring samples of
// one buffer (plain per-sample arithmetic). With SSE2 (every x86-64) one
// instruction serves both lanes; elsewhere a pair of plain doubles does the
// same lane by lane. Each lane's arithmetic is exactly the scalar
// arithmetic, so the results are bit for bit those of the scalar loops.

#if defined(__SSE2__)
#include <emmintrin.h>

typedef double Double2 __attribute__((vector_size(16)));
typedef long long Mask2 __attribute__((vector_size(16)));  // all ones or all zeros per lane

// The lanes of mask that are set take a, the others b.
inline Double2 Select2(Mask2 mask, Double2 a, Double2 b) {
  return (Double2)(((Mask2)a & mask) | ((Mask2)b & ~mask));
}
inline Double2 Abs2(Double2 v) {
  return (Double2)((Mask2)v & Mask2{0x7fffffffffffffffLL, 0x7fffffffffffffffLL});
}
// Comparisons, as masks (false in a lane that holds no number, as for scalars).
inline Mask2 Greater2(Double2 a, Double2 b) { return (Mask2)(a > b); }
inline Mask2 Less2(Double2 a, Double2 b) { return (Mask2)(a < b); }
// a > b ? a : b and a < b ? a : b, lane by lane: where a is no number the
// lane takes b. (One instruction each, which has exactly this order.)
inline Double2 Max2(Double2 a, Double2 b) { return (Double2)_mm_max_pd((__m128d)a, (__m128d)b); }
inline Double2 Min2(Double2 a, Double2 b) { return (Double2)_mm_min_pd((__m128d)a, (__m128d)b); }

#else

struct Double2 {
  double lane[2];
  double operator[](int i) const { return lane[i]; }
};
struct Mask2 {
  bool lane[2];
  bool operator[](int i) const { return lane[i]; }
};
inline Double2 operator+(Double2 a, Double2 b) { return {{a[0] + b[0], a[1] + b[1]}}; }
inline Double2 operator-(Double2 a, Double2 b) { return {{a[0] - b[0], a[1] - b[1]}}; }
inline Double2 operator*(Double2 a, Double2 b) { return {{a[0] * b[0], a[1] * b[1]}}; }
inline Double2& operator+=(Double2& a, Double2 b) { return a = a + b; }
inline Double2 Select2(Mask2 mask, Double2 a, Double2 b) {
  return {{mask[0] ? a[0] : b[0], mask[1] ? a[1] : b[1]}};
}
inline Double2 Abs2(Double2 v) { return {{std::fabs(v[0]), std::fabs(v[1])}}; }
inline Mask2 Greater2(Double2 a, Double2 b) { return {{a[0] > b[0], a[1] > b[1]}}; }
inline Mask2 Less2(Double2 a, Double2 b) { return {{a[0] < b[0], a[1] < b[1]}}; }
inline Double2 Max2(Double2 a, Double2 b) { return Select2(Greater2(a, b), a, b); }
inline Double2 Min2(Double2 a, Double2 b) { return Select2(Less2(a, b), a, b); }

#endif

inline Double2 Splat2(double value) { return Double2{value, value}; }
inline Double2 Pair2(double a, double b) { return Double2{a, b}; }

// Two neighbouring samples; the pointer needs no particular alignment.
inline Double2 Load2(const double* samples) {
  Double2 v;
  std::memcpy(&v, samples, sizeof(v));
  return v;
}
inline void Store2(double* samples, Double2 v) { std::memcpy(samples, &v, sizeof(v)); }
