/*
 * Tests the pink-noise generator and the real-time analyser `Rta`. Noise from `PeriodicPinkNoise`
 * must hold its RMS level, repeat exactly for the same seed and stay under a peak bound. An `Rta`
 * is fed whole noise buffers or 10 ms blocks of a sine through `add`, read back with `frames()`
 * and `bands()`, and cleared with `reset()`. Band levels are checked in dB against levels worked
 * out from the signal's power.
 */
#include "measure/pink_noise.h"
#include "measure/rta.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace kdsp::measure {
namespace {

constexpr int RtaSampleRate = 48000;

// Mean of the squared samples, summed in double. An empty vector gives 0.0/0.0, which is NaN.
double meanSquare(const std::vector<float>& signal) {
    double sum = 0.0;
    for (const float v : signal)
        sum += static_cast<double>(v) * v;
    return sum / static_cast<double>(signal.size());
}

TEST(PinkNoise, HasItsLevelAndRepeatsTheSameFromTheSameSeed) {
    const auto noise = PeriodicPinkNoise(65536, RtaSampleRate, 0.1, 7);
    // The square root of the mean square is the RMS, which must match the requested level of 0.1.
    EXPECT_NEAR(std::sqrt(meanSquare(noise)), 0.1, 1e-5);
    // The same seed (7) must give identical samples, and another seed (8) different ones.
    EXPECT_EQ(noise, PeriodicPinkNoise(65536, RtaSampleRate, 0.1, 7));
    EXPECT_NE(noise, PeriodicPinkNoise(65536, RtaSampleRate, 0.1, 8));
    const auto peak = std::ranges::max(noise, {}, [](float v) { return std::abs(v); });
    EXPECT_LT(std::abs(peak), 0.6f);
}

// Pink noise reads flat, at the level its power spread evenly over its ten
// octaves gives each band, wherever a band is wide enough (in bins and
// frames) for the average to settle.
TEST(Rta, PinkNoiseReadsFlatInEveryBandWidth) {
    const auto noise =
        PeriodicPinkNoise(std::size_t{1} << 18, RtaSampleRate, 0.1, 3, 20.0, 20480.0);
    struct Case {
        int fraction;
        double settledFromHz;
    };
    for (const Case c : {Case{3, 100.0}, Case{6, 400.0}, Case{12, 1000.0}, Case{24, 2000.0}}) {
        Rta rta(RtaSampleRate, c.fraction);
        for (int loop = 0; loop < 2; ++loop)
            rta.add(noise);
        // The frame count after two passes is the same for every band fraction.
        EXPECT_EQ(rta.frames(), 31u);
        const auto bands = rta.bands();
        ASSERT_FALSE(bands.empty());
        EXPECT_GE(bands.hz.front(), 20.0);
        // The lowest band lies less than one band width above 20 Hz; for 1/3 octave, below
        // 20·2^(1/3) ≈ 25.2 Hz.
        EXPECT_LT(bands.hz.front(), 20.0 * std::exp2(1.0 / c.fraction));
        // The mean square 0.01 is doubled, the same scale on which the sine below reads its peak
        // amplitude, then split over 10·fraction bands. For 1/3 octave that is 10·log10(0.02/30) ≈
        // -31.76 dB.
        const double expected = 10.0 * std::log10(2.0 * 0.01 / (10.0 * c.fraction));
        for (std::size_t i = 0; i < bands.size(); ++i) {
            // Narrower bands hold fewer bins at low frequencies, so only bands from settledFromHz
            // up to 16 kHz are checked.
            if (bands.hz[i] >= c.settledFromHz && bands.hz[i] <= 16000.0) {
                EXPECT_NEAR(bands.db[i], expected, 0.3) << "1/" << c.fraction << " " << bands.hz[i];
            }
        }
    }
}

TEST(Rta, ASineReadsItsLevelInItsBandAlone) {
    Rta rta(RtaSampleRate, 3, 8192);
    std::vector<float> sine(RtaSampleRate);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 *
                                                    static_cast<double>(i) / RtaSampleRate));
    // The 48000 samples go in as 100 blocks of 480 samples each.
    for (std::size_t at = 0; at < sine.size(); at += 480) // blocks of 10 ms
        rta.add(std::span(sine).subspan(at, 480));
    const auto bands = rta.bands();
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (std::abs(bands.hz[i] - 1000.0) < 1e-6) {
            // The 1 kHz band reads 20·log10(0.5) = -6.0206 dB, the sine's peak amplitude, not its
            // RMS of -9.03 dB.
            EXPECT_NEAR(bands.db[i], -6.0206, 0.05);
        } else if (bands.hz[i] < 500.0 || bands.hz[i] > 2000.0) {
            // Bands more than an octave from 1 kHz must stay 60 dB down; neighbours between 500 Hz
            // and 2 kHz are not checked.
            EXPECT_LT(bands.db[i], -60.0) << bands.hz[i];
        }
    }
    // After reset no frames remain and `bands()` is empty.
    rta.reset();
    EXPECT_EQ(rta.frames(), 0u);
    EXPECT_TRUE(rta.bands().empty());
}

} // namespace
} // namespace kdsp::measure
