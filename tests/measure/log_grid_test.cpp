/*
 * Tests the log-frequency helpers. LogFrequencies spaces points evenly per octave and returns
 * empty for bad bounds or zero density. LevelAt interpolates dB linearly in log frequency and
 * holds the end values outside the range. Interpolate takes the short way across the ±180 degree
 * phase wrap.
 */
#include "measure/log_grid.h"

#include <gtest/gtest.h>

namespace kdsp::measure {
namespace {

TEST(LogGrid, SpacesPointsEvenlyInOctaves) {
    // 20 to 20480 Hz is ten doublings, so three points per octave gives thirty steps.
    const auto hz = LogFrequencies(20.0, 20480.0, 3);
    ASSERT_EQ(hz.size(), 31u); // ten octaves, both ends
    EXPECT_DOUBLE_EQ(hz.front(), 20.0);
    EXPECT_NEAR(hz.back(), 20480.0, 1e-9);
    EXPECT_NEAR(hz[3], 40.0, 1e-12);
    // At one point per octave the next point would be 40 Hz, past 30, so only the start remains.
    EXPECT_EQ(LogFrequencies(20.0, 30.0, 1), std::vector<double>{20.0});
    EXPECT_TRUE(LogFrequencies(0.0, 100.0, 3).empty());
    EXPECT_TRUE(LogFrequencies(200.0, 100.0, 3).empty());
    EXPECT_TRUE(LogFrequencies(20.0, 100.0, 0).empty());
}

TEST(LogGrid, InterpolatesLinearlyInLogFrequencyAndHoldsTheEnds) {
    const FrequencyResponse response{{100.0, 400.0, 1600.0}, {0.0, 6.0, -6.0}, {}};
    struct Case {
        double hz, db;
    };
    // 200 Hz lies halfway from 100 to 400 in log frequency, giving 3 dB; 10 Hz and 1e5 Hz take the
    // nearest end's level.
    const Case cases[] = {
        {100.0, 0.0},   {200.0, 3.0}, {400.0, 6.0}, {800.0, 0.0},
        {1600.0, -6.0}, {10.0, 0.0},  {1e5, -6.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LevelAt(response, c.hz), c.db, 1e-12) << c.hz;
    EXPECT_EQ(LevelAt(FrequencyResponse{}, 100.0), 0.0);
}

TEST(LogGrid, InterpolatesPhaseAcrossTheWrap) {
    const FrequencyResponse response{{100.0, 400.0}, {0.0, 0.0}, {170.0, -170.0}};
    const double hz[] = {200.0};
    const auto out = Interpolate(response, hz);
    ASSERT_EQ(out.degrees.size(), 1u);
    // Halfway from 170 to 190 (= -170), not to -170 the long way round.
    EXPECT_NEAR(out.degrees[0], 180.0, 1e-9);
    // A one-point response without phase yields no interpolated degrees.
    EXPECT_TRUE(Interpolate(FrequencyResponse{{100.0}, {1.0}, {}}, hz).degrees.empty());
}

} // namespace
} // namespace kdsp::measure
