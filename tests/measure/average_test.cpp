/*
 * Checks that AverageResponses averages power rather than dB, on the first response's frequencies,
 * and returns an empty result for no responses.
 */
#include "measure/average.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kdsp::measure {
namespace {

TEST(Average, AveragesPowerAtTheFirstResponsesFrequencies) {
    const FrequencyResponse seats[] = {
        {{100.0, 1000.0}, {0.0, -10.0}, {10.0, 20.0}},
        {{100.0, 400.0, 1000.0}, {-100.0, 0.0, -10.0}, {}},
    };
    const auto mean = AverageResponses(seats);
    EXPECT_EQ(mean.hz, seats[0].hz);
    EXPECT_FALSE(mean.hasPhase());
    ASSERT_EQ(mean.db.size(), 2u);
    // The levels 0 and -100 dB at 100 Hz are powers 1 and 1e-10, so their mean power is (1 +
    // 1e-10) / 2.
    EXPECT_NEAR(mean.db[0], 10.0 * std::log10((1.0 + 1e-10) / 2.0), 1e-9);
    EXPECT_NEAR(mean.db[1], -10.0, 1e-9);
    EXPECT_TRUE(AverageResponses({}).empty());
}

} // namespace
} // namespace kdsp::measure
