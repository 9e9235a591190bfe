#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tools/stratum-host/LevelMeter.h"

namespace {

// Blocks of odd and even lengths: the peak is the largest magnitude over
// all of them, the RMS the root of the mean square, and a sample that is no
// number shows as the peak from then on.
TEST(LevelMeter, PeakAndRmsOverBlocksAndNoNumbersStayVisible) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  stratumhost::LevelMeter meter(2);
  const std::vector<std::vector<double>> blocks = {{0.25, -0.5, 0.125}, {-0.75, 0.5}, {0.0}, {0.5, 0.25, -0.25, 0.5}};
  double sum = 0.0;
  int frames = 0;
  for (const auto& block : blocks) {
    meter.Add(0, block.data(), static_cast<int>(block.size()));
    meter.CountFrames(static_cast<int>(block.size()));
    for (double s : block) sum += s * s;
    frames += static_cast<int>(block.size());
  }
  EXPECT_EQ(meter.Peak(0), 0.75);
  EXPECT_EQ(meter.Rms(0), std::sqrt(sum / frames));
  EXPECT_EQ(meter.Peak(1), 0.0);

  for (int at = 0; at < 5; ++at) {
    stratumhost::LevelMeter withNan(1);
    std::vector<double> block = {0.5, -0.25, 0.75, 0.125, -0.5};
    block[at] = nan;
    withNan.Add(0, block.data(), 5);
    EXPECT_TRUE(std::isnan(withNan.Peak(0))) << "no number at " << at;
    const double later[] = {1.0, -2.0, 0.5};
    withNan.Add(0, later, 3);  // larger magnitudes do not hide it
    EXPECT_TRUE(std::isnan(withNan.Peak(0))) << "no number at " << at;
  }
}

}  // namespace
