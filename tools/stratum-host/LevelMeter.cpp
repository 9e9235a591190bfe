#include "tools/stratum-host/LevelMeter.h"

#include <cmath>
#include <cstdio>

namespace stratumhost {

void LevelMeter::Add(int channel, const double* samples, int frames) {
  // The peak in two lanes (the largest magnitude is the same in any order),
  // compare-and-keep without a branch; the sum in sample order.
  double peaks[2] = {mPeak[channel], mPeak[channel]};
  double sum = mSumOfSquares[channel];
  int i = 0;
  for (; i + 2 <= frames; i += 2) {
    for (int k = 0; k < 2; ++k) {
      const double magnitude = std::fabs(samples[i + k]);
      peaks[k] = magnitude > peaks[k] ? magnitude : peaks[k];
    }
    sum += samples[i] * samples[i];
    sum += samples[i + 1] * samples[i + 1];
  }
  for (; i < frames; ++i) {
    const double magnitude = std::fabs(samples[i]);
    peaks[0] = magnitude > peaks[0] ? magnitude : peaks[0];
    sum += samples[i] * samples[i];
  }
  double peak = peaks[1] > peaks[0] ? peaks[1] : peaks[0];
  // A sample that is no number makes the sum no number. It stays visible as
  // the peak: the last such sample of the block replaces it.
  if (std::isnan(sum)) {
    for (int j = frames - 1; j >= 0; --j) {
      if (std::isnan(samples[j])) {
        peak = std::fabs(samples[j]);
        break;
      }
    }
  }
  mPeak[channel] = peak;
  mSumOfSquares[channel] = sum;
}

double LevelMeter::Rms(int channel) const {
  return mFrames > 0 ? std::sqrt(mSumOfSquares[channel] / static_cast<double>(mFrames)) : 0.0;
}

std::string DescribeLevel(double linear) {
  char text[64];
  if (linear > 0.0) {
    std::snprintf(text, sizeof text, "%.2f dBFS (%.6g)", 20.0 * std::log10(linear), linear);
  } else {
    std::snprintf(text, sizeof text, "-inf dBFS (%.6g)", linear);
  }
  return text;
}

}  // namespace stratumhost
