/*
 * Tests sweep making and measuring. `MakeSweep` and `IsValidSweep` build and vet sweeps;
 * `SweepInverse` deconvolves a recording into an impulse. `WindowImpulse`, `PeakToNoiseDb` and
 * `ResponseOf` turn that impulse into an arrival, a noise margin and a response. The helper
 * `record` simulates a sound card by delaying the sweep, running it through a biquad cascade and
 * adding noise, so measured levels can be compared with `CascadeGainDb` of the same cascade.
 */
#include "dsp/filter_design.h"
#include "measure/impulse.h"
#include "measure/log_grid.h"
#include "measure/sweep.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace kdsp::measure {
namespace {

constexpr int Rate = 48000;

// Runs each section over the whole signal in turn, in transposed direct form II with double state
// that starts at zero for each section. The signal is taken by value and the filtered copy is
// returned.
std::vector<float> throughCascade(const dsp::BiquadCascade& cascade, std::vector<float> signal) {
    for (int s = 0; s < cascade.count; ++s) {
        const auto& c = cascade.sections[static_cast<std::size_t>(s)];
        double z1 = 0.0, z2 = 0.0;
        for (float& sample : signal) {
            const double x = sample;
            // The output uses the state left by earlier samples; the two state updates that follow
            // feed the next samples, with the a-coefficients subtracted.
            const double y = c.b0 * x + z1;
            z1 = c.b1 * x - c.a1 * y + z2;
            z2 = c.b2 * x - c.a2 * y;
            sample = static_cast<float>(y);
        }
    }
    return signal;
}

// An empty signal gives sqrt(NaN).
double rms(const std::vector<float>& signal) {
    double sum = 0.0;
    for (const float v : signal)
        sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(signal.size()));
}

// What a sound card would record: silence for `delay` samples, the sweep
// through the filter, a second of tail, and white noise `noiseDb` below
// the sweep's level throughout.
std::vector<float> record(const SweepSettings& settings, const dsp::BiquadCascade& cascade,
                          std::size_t delay, double noiseDb) {
    const std::vector<float> sweep = MakeSweep(settings);
    std::vector<float> played(delay, 0.0f);
    played.insert(played.end(), sweep.begin(), sweep.end());
    // Rate samples of trailing silence, one second, give the filter's ringing and the tail room to
    // be recorded.
    played.resize(played.size() + Rate, 0.0f);
    std::vector<float> recorded = throughCascade(cascade, played);
    // Uniform noise in [-1, 1] has an RMS of 1/√3, so the √3 factor sets the noise RMS to
    // rms(sweep)·10^(noiseDb/20). At -40 dB that is 1% of the sweep's RMS.
    const double noise = rms(sweep) * std::pow(10.0, noiseDb / 20.0) * std::sqrt(3.0);
    // A fixed seed makes every run add the same noise.
    std::mt19937 random(26);
    for (float& v : recorded)
        v += static_cast<float>(noise * (2.0 * static_cast<double>(random()) / 4294967295.0 - 1.0));
    return recorded;
}

// Four sections give the response a shape across the band: a second-order section at 25 Hz, peaks
// at 120 Hz and 2.5 kHz, and a shelf at 8 kHz.
dsp::BiquadCascade testFilter() {
    dsp::BiquadCascade cascade;
    cascade.append(dsp::SecondOrderBiquad(false, 25.0, 0.707, Rate));
    cascade.append(dsp::PeakingBiquad(120.0, 4.0, 9.0, Rate));
    cascade.append(dsp::PeakingBiquad(2500.0, 1.5, -6.0, Rate));
    cascade.append(dsp::ShelfBiquad(true, 8000.0, 1.0, -4.0, Rate));
    return cascade;
}

TEST(Sweep, StartsAndEndsQuietlyAndStaysWithinItsAmplitude) {
    const SweepSettings settings{Rate, 1.0, 20.0, 20000.0, 0.5};
    ASSERT_TRUE(IsValidSweep(settings));
    const auto sweep = MakeSweep(settings);
    // One second at 48000 Hz is 48000 samples.
    ASSERT_EQ(sweep.size(), 48000u);
    // The sweep starts at exactly zero and ends within 1e-6 of it, so playback begins and ends
    // without a step.
    EXPECT_EQ(sweep.front(), 0.0f);
    EXPECT_LT(std::abs(sweep.back()), 1e-6f);
    const auto peak = std::ranges::max(sweep, {}, [](float v) { return std::abs(v); });
    EXPECT_LE(std::abs(peak), 0.5f);
    // The sweep reaches its amplitude of 0.5 but never exceeds it.
    EXPECT_GT(std::abs(peak), 0.499f);
}

TEST(Sweep, RefusesSettingsThatMakeNoSweep) {
    const SweepSettings good;
    ASSERT_TRUE(IsValidSweep(good));
    // Copies the valid default settings and applies a single change, so each bad entry differs
    // from a good sweep in one field only.
    const auto with = [&](auto change) {
        SweepSettings s = good;
        change(s);
        return s;
    };
    const SweepSettings bad[] = {
        with([](auto& s) { s.rate = 4000; }),     with([](auto& s) { s.seconds = 0.05; }),
        with([](auto& s) { s.seconds = 61.0; }),  with([](auto& s) { s.startHz = 0.5; }),
        with([](auto& s) { s.endHz = 24000.0; }), with([](auto& s) { s.endHz = s.startHz * 3; }),
        with([](auto& s) { s.amplitude = 0.0; }), with([](auto& s) { s.amplitude = 1.5; }),
    };
    for (const auto& s : bad)
        EXPECT_FALSE(IsValidSweep(s)) << s.rate << " " << s.seconds << " " << s.startHz << " "
                                      << s.endHz << " " << s.amplitude;
}

TEST(Sweep, InverseFilterTurnsTheSweepIntoAnImpulse) {
    const SweepSettings settings{Rate, 1.0, 10.0, 23000.0, 0.5};
    SweepInverse inverse(settings, Rate * 2);
    const auto impulse = inverse.deconvolve(MakeSweep(settings));
    const auto peak = std::ranges::max_element(impulse, {}, [](float v) { return std::abs(v); });
    // Deconvolving the sweep itself puts the impulse at index 0, with no delay.
    EXPECT_EQ(peak - impulse.begin(), 0);
    // Band-limited: the impulse carries the sweep's band of the whole
    // range up to half the rate, and rings out within a few milliseconds.
    EXPECT_NEAR(*peak, 22000.0 / 24000.0, 0.01);
    float ringing = 0.0f;
    // 240 samples (5 ms at 48 kHz) are skipped at both ends. The convolution wraps, so the last
    // samples lie just before time 0.
    for (std::size_t i = 240; i < impulse.size() - 240; ++i)
        ringing = std::max(ringing, std::abs(impulse[i]));
    EXPECT_LT(ringing, 1e-3f);
    // The inverse filter itself does the same, convolved by hand at time 0.
    const auto filter = inverse.samples();
    const auto sweep = MakeSweep(settings);
    double atZero = 0.0;
    for (std::size_t j = 0; j < sweep.size(); ++j)
        atZero += static_cast<double>(sweep[j]) * filter[(filter.size() - j) % filter.size()];
    EXPECT_NEAR(atZero, *peak, 1e-4);
}

// A sweep through a known filter, delayed, with noise 40 dB under the
// sweep, comes back as the filter's own response.
TEST(Sweep, MeasuresAKnownFilterWithinATenthOfADecibel) {
    const SweepSettings settings{Rate, 5.0, 10.0, 23000.0, 0.5};
    const auto cascade = testFilter();
    const std::size_t delay = 1234;
    const auto recording = record(settings, cascade, delay, -40.0);
    // The inverse is sized to the whole recording, including the delay and the one-second tail.
    SweepInverse inverse(settings, recording.size());
    const auto impulse = inverse.deconvolve(recording);
    const ImpulseWindow window;
    const auto windowed = WindowImpulse(impulse, Rate, window, Rate);
    // The arrival found by the window must lie within 20 samples of the 1234-sample delay.
    EXPECT_NEAR(static_cast<double>(windowed.arrival), static_cast<double>(delay), 20.0);
    // The noise was added 40 dB under the sweep, and the impulse must stand more than 40 dB above
    // the noise.
    EXPECT_GT(PeakToNoiseDb(impulse, windowed, Rate, window, Rate), 40.0);

    const auto hz = LogFrequencies(30.0, 16000.0, 24);
    const auto measured = ResponseOf(windowed, Rate, hz);
    for (std::size_t i = 0; i < hz.size(); ++i) {
        // The measured level may differ from the cascade's exact gain by less than 0.1 dB at each
        // frequency.
        const double error = measured.db[i] - dsp::CascadeGainDb(cascade, hz[i], Rate);
        EXPECT_LT(std::abs(error), 0.1) << hz[i] << " Hz";
    }
}

TEST(Sweep, ADelayedAttenuatedLoopReadsFlatWithoutPhase) {
    const SweepSettings settings{Rate, 1.0, 10.0, 23000.0, 0.5};
    dsp::BiquadCascade half;
    // With only b0 = 0.5 set, `throughCascade` gives y = 0.5·x with zero state, a pure gain of
    // -6.0206 dB.
    half.append(dsp::BiquadCoefficients{0.5, 0.0, 0.0, 0.0, 0.0});
    // A delay of 4800 samples is 100 ms; noise at -200 dB adds practically nothing.
    const auto recording = record(settings, half, 4800, -200.0);
    SweepInverse inverse(settings, recording.size());
    const auto windowed = WindowImpulse(inverse.deconvolve(recording), Rate, ImpulseWindow{}, Rate);
    EXPECT_EQ(windowed.arrival, 4800u);
    const auto hz = LogFrequencies(20.0, 20000.0, 6);
    const auto measured = ResponseOf(windowed, Rate, hz);
    for (std::size_t i = 0; i < hz.size(); ++i) {
        EXPECT_NEAR(measured.db[i], -6.0206, 0.01) << hz[i];
        // Phase near zero despite the 100 ms delay shows that `ResponseOf` measures phase from the
        // window's arrival.
        EXPECT_NEAR(measured.degrees[i], 0.0, 0.5) << hz[i];
    }
}

} // namespace
} // namespace kdsp::measure
