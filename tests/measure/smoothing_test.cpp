#include "measure/grid_smoothing.h"
#include "measure/log_grid.h"
#include "measure/smoothing.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kdsp::measure {
namespace {

TEST(Smoothing, NamesReadBack) {
    for (const char* name : {"none", "1/1", "1/3", "1/6", "1/24", "1/48", "psy"}) {
        const auto smoothing = ParseSmoothing(name);
        ASSERT_TRUE(smoothing) << name;
        EXPECT_EQ(SmoothingName(*smoothing), name);
    }
    for (const char* bad : {"", "1/0", "1/49", "1/", "2/3", "1/6x", "1/-3", "1/3.5", "PSY"})
        EXPECT_FALSE(ParseSmoothing(bad)) << bad;
}

TEST(Smoothing, PsychoacousticWidthNarrowsFromLowToMid) {
    const Smoothing psy{Smoothing::Kind::Psychoacoustic, 0};
    EXPECT_NEAR(SmoothingOctaves(psy, 30.0), 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(SmoothingOctaves(psy, std::sqrt(1e5)), 0.25, 1e-12);
    EXPECT_NEAR(SmoothingOctaves(psy, 8000.0), 1.0 / 6.0, 1e-12);
}

// A flat response with a peak at one point: smoothing spreads the peak's
// power (a triangle 2/96 octave wide at its foot) over the window, leaves
// flat parts flat and never invents energy.
TEST(Smoothing, SpreadsANarrowPeakOverItsWindow) {
    FrequencyResponse response;
    response.hz = LogFrequencies(1000.0 / 64, 1000.0 * 16, 96);
    for (const double f : response.hz)
        response.db.push_back(std::abs(std::log2(f / 1000.0)) < 0.1 / 96 ? 12.0 : 0.0);
    for (const int fraction : {48, 24, 6, 3, 1}) {
        const auto smoothed = Smooth(response, Smoothing{Smoothing::Kind::Octave, fraction});
        ASSERT_EQ(smoothed.hz, response.hz);
        const double peakPower = std::pow(10.0, 12.0 / 10.0);
        const double expected = 10 * std::log10(1.0 + (peakPower - 1.0) / 96.0 * fraction);
        EXPECT_NEAR(LevelAt(smoothed, 1000.0), expected, 1e-9) << fraction;
        EXPECT_NEAR(LevelAt(smoothed, 100.0), 0.0, 1e-9) << fraction;
        EXPECT_NEAR(smoothed.db.front(), 0.0, 1e-9) << fraction;
        EXPECT_NEAR(smoothed.db.back(), 0.0, 1e-9) << fraction;
    }
}

// The same peak and the same dip: the psychoacoustic smoothing keeps more
// of the peak than of the dip, octave smoothing of the same width less so.
TEST(Smoothing, PsychoacousticFavoursPeaksOverDips) {
    FrequencyResponse response;
    response.hz = LogFrequencies(20.0, 20000.0, 96);
    for (const double f : response.hz) {
        const double octaves = std::log2(f / 1000.0);
        response.db.push_back(std::abs(octaves) < 0.02       ? 10.0
                              : std::abs(octaves - 2) < 0.02 ? -10.0
                                                             : 0.0);
    }
    const auto psy = Smooth(response, *ParseSmoothing("psy"));
    const auto octave = Smooth(response, *ParseSmoothing("1/6"));
    const double psyPeak = LevelAt(psy, 1000.0), psyDip = LevelAt(psy, 4000.0);
    EXPECT_GT(psyPeak, LevelAt(octave, 1000.0));
    EXPECT_GT(psyPeak, -2.0 * psyDip);
}

TEST(Smoothing, PhaseIsAveragedAcrossTheWrap) {
    FrequencyResponse response;
    response.hz = LogFrequencies(100.0, 1600.0, 12);
    for (std::size_t i = 0; i < response.hz.size(); ++i) {
        response.db.push_back(0.0);
        response.degrees.push_back(i % 2 == 0 ? 179.0 : -179.0);
    }
    const auto smoothed = Smooth(response, *ParseSmoothing("1/1"));
    for (const double degrees : smoothed.degrees)
        EXPECT_GT(std::abs(degrees), 178.0);
}

TEST(Smoothing, TinyResponsesAndNoneAreKept) {
    const FrequencyResponse one{{100.0}, {3.0}, {}};
    EXPECT_EQ(Smooth(one, *ParseSmoothing("1/3")).db, one.db);
    const FrequencyResponse two{{100.0, 200.0}, {3.0, -3.0}, {}};
    EXPECT_EQ(Smooth(two, Smoothing{}).db, two.db);
}

// The fit's optimiser smooths each trial with windows worked out once: it
// must read what Smooth reads, on an even log grid and on an uneven one,
// windows cut at both ends included (Smooth's running integral leaves a few
// millionths of a dB far below the loudest point).
TEST(Smoothing, OnAFixedGridReadsAsSmooth) {
    FrequencyResponse even;
    even.hz = LogFrequencies(40.0, 16000.0, 48);
    FrequencyResponse uneven;
    for (double f = 20.0; f < 20000.0; f *= 1.01 + 0.03 * std::fabs(std::sin(f)))
        uneven.hz.push_back(f);
    for (FrequencyResponse* response : {&even, &uneven})
        for (const double f : response->hz)
            response->db.push_back(6.0 * std::sin(f / 97.0) - 20.0 * std::log10(f / 1000.0));
    for (const FrequencyResponse* response : {&even, &uneven})
        for (const char* name : {"none", "1/1", "1/6", "1/48", "psy"}) {
            const Smoothing smoothing = *ParseSmoothing(name);
            const GridSmoothing grid(response->hz, smoothing);
            std::vector<double> out(response->size());
            grid.apply(response->db, out);
            const auto expected = Smooth(*response, smoothing);
            for (std::size_t i = 0; i < out.size(); ++i)
                ASSERT_NEAR(out[i], expected.db[i], 1e-4)
                    << name << " at " << response->hz[i] << " Hz, " << response->size()
                    << " points";
        }
}

// The optimiser's derivative of the smoothing: a small change of the
// levels changes the smoothed levels by what `change` says, to first order,
// for each smoothing (the psychoacoustic one works in cubes, not squares).
TEST(Smoothing, OnAFixedGridTellsWhatASmallChangeDoes) {
    FrequencyResponse response;
    response.hz = LogFrequencies(40.0, 16000.0, 48);
    std::vector<double> bump(response.size());
    for (std::size_t i = 0; i < response.size(); ++i) {
        const double f = response.hz[i];
        response.db.push_back(6.0 * std::sin(f / 97.0) - 20.0 * std::log10(f / 1000.0));
        bump[i] = std::exp(-std::pow(std::log2(f / 1000.0) / 0.3, 2.0));
    }
    constexpr double Step = 1e-4;
    for (const char* name : {"none", "1/6", "psy"}) {
        const GridSmoothing grid(response.hz, *ParseSmoothing(name));
        std::vector<double> at(response.size()), moved(response.size()), change(response.size()),
            movedDb(response.size());
        GridSmoothing::Slope slope;
        grid.apply(response.db, at, slope);
        for (std::size_t i = 0; i < response.size(); ++i)
            movedDb[i] = response.db[i] + Step * bump[i];
        grid.apply(movedDb, moved);
        grid.change(slope, bump, change);
        double largest = 0.0;
        for (std::size_t i = 0; i < response.size(); ++i) {
            largest = std::max(largest, std::fabs(change[i]));
            ASSERT_NEAR((moved[i] - at[i]) / Step, change[i], 1e-3)
                << name << " at " << response.hz[i] << " Hz";
        }
        EXPECT_GT(largest, 0.5) << name;
    }
}

} // namespace
} // namespace kdsp::measure
