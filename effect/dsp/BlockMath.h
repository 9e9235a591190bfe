#pragma once

// Whole-buffer arithmetic of the chain, two neighbouring samples at a time
// (Double2.h). Every sample gets exactly the arithmetic of the plain
// per-sample loop, so results are the same bit for bit.

// samples × factor.
void ScaleBlock(double* samples, int n, double factor);

// Each sample above 1.0 becomes 1.0 and each below −1.0 becomes −1.0; a
// sample that is no number stays as it is.
void ClipBlock(double* samples, int n);

// The steps from gain to clip of a block, one pass over both buffers:
// l × gain × panLeft and r × gain × panRight; then, with width, mid/side
// width: m = (l + r) × 0.5, s = (l − r) × 0.5, m × midFactor when scaleMid,
// s × sideFactor, l = m + s, r = m − s; then, with clip, ClipBlock. A factor
// of 1 leaves a sample as it is, so the defaults change nothing.
struct BlockShape {
  double gain = 1.0;
  double panLeft = 1.0;
  double panRight = 1.0;
  bool width = false;
  bool scaleMid = false;
  double midFactor = 1.0;
  double sideFactor = 1.0;
  bool clip = false;
};
void ShapeBlock(double* left, double* right, int n, const BlockShape& shape);

// The largest sample taken with its sign, starting from 0 (negative samples
// never raise it), and the largest magnitude, starting from 0. Samples that
// are no number are passed over.
double SignedPeakOfBlock(const double* samples, int n);
double MagnitudePeakOfBlock(const double* samples, int n);

// Sum of the squares in four interleaved partial sums (sample i goes to sum
// i mod 4), added as (s0 + s1) + (s2 + s3).
double SumOfSquaresOfBlock(const double* samples, int n);
