// The 32-bit Windows VST3 module, loaded the way a host loads it, renders
// what the Linux module renders, within float rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/windows32/BundleRender.h"

namespace {

// An absolute limit per sample, applied to the largest difference found across all channels.
constexpr double kTolerance = 1e-6;

TEST(Win32Vst3Bundle, RendersWhatTheLinuxModuleRenders) {
  for (const RenderCase& c : RenderCases()) {
    SCOPED_TRACE(c.name);
    Planar reference;
    ASSERT_TRUE(ReadReference(std::string(WIN32_REFERENCE_RENDER_DIR) + "/" + ReferenceFileName(c), c.channels,
                              &reference));
    Planar rendered;
    std::string error;
    ASSERT_TRUE(RenderThroughBundle(WIN32_VST3_BUNDLE, c, &rendered, &error)) << error;
    // Sizes are checked before the loop so that indexing reference by rendered's indices stays in
    // range.
    ASSERT_EQ(rendered.size(), reference.size());
    double largest = 0.0, peak = 0.0;
    for (size_t ch = 0; ch < rendered.size(); ++ch) {
      ASSERT_EQ(rendered[ch].size(), reference[ch].size());
      for (size_t s = 0; s < rendered[ch].size(); ++s) {
        const double difference = std::fabs(static_cast<double>(rendered[ch][s]) - reference[ch][s]);
        // A NaN difference fails the comparison and becomes infinity. That value then stays the
        // largest, so it cannot be overwritten by a later finite difference.
        if (!(difference <= largest)) largest = std::isnan(difference) ? INFINITY : difference;
        peak = std::max(peak, std::fabs(static_cast<double>(reference[ch][s])));
      }
    }
    EXPECT_LE(largest, kTolerance);
    // Guards against a silent reference, which would let any near-silent render pass.
    EXPECT_GT(peak, 0.01) << "the reference is no silence";
  }
}

}  // namespace
