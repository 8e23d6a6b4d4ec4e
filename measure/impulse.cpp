/*
 * Finds the strongest sample among the first latest + 1 of an impulse response and cuts a tapered
 * window around it. It turns that window into level and phase at chosen frequencies, and compares
 * the peak with what follows the window. WindowImpulse comes first: ResponseOf takes its `peak` to
 * cancel the delay, and PeakToNoiseDb takes its `arrival` to find where the measured tail begins.
 */
#include "measure/impulse.h"

#include "measure/log_grid.h"
#include "measure/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kdsp::measure {

namespace {

// Keeps log10 of a zero magnitude from reaching minus infinity; negated, it is also
// PeakToNoiseDb's ceiling of 300 dB.
constexpr double FloorDb = -300.0;

// Negative durations count as none; 0.005 s at 48000 Hz rounds to 240 samples.
std::size_t samplesOf(double seconds, int rate) {
    return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0) * rate));
}

// Only samples 0..latest are searched, and among equal magnitudes the earliest wins.
std::size_t peakOf(std::span<const float> impulse, std::size_t latest) {
    const auto searched = impulse.first(std::min(latest + 1, impulse.size()));
    const auto peak = std::ranges::max_element(searched, {}, [](float v) { return std::abs(v); });
    return static_cast<std::size_t>(peak - searched.begin());
}

} // namespace

WindowedImpulse WindowImpulse(std::span<const float> impulse, int rate, ImpulseWindow window,
                              std::size_t latest) {
    WindowedImpulse out;
    if (impulse.empty())
        return out;
    const std::size_t n = impulse.size();
    // Each side is capped at half the response: 0.3 s at 48000 Hz is 14400 samples, cut to 8192
    // for a 16384-sample response.
    const std::size_t before = std::min(samplesOf(window.beforePeak, rate), n / 2);
    const std::size_t after = std::min(samplesOf(window.afterPeak, rate), n / 2);
    const std::size_t fadeOut = after / 5;
    out.arrival = peakOf(impulse, latest);
    out.peak = before;
    out.samples.resize(before + after + 1);
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        double gain = 1.0;
        // Rising cosine over the samples before the peak; in the fade-out, `left` counts down to 0
        // at the last sample, whose gain is 0. A zero `before` or `fadeOut` never enters its
        // branch, so neither divides by zero.
        if (i < before)
            gain = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) /
                                        static_cast<double>(before));
        else if (const std::size_t left = before + after - i; left < fadeOut)
            gain = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(left) /
                                        static_cast<double>(fadeOut));
        // Adding n before subtracting keeps the unsigned index from going below zero, and % n
        // wraps: with n = 1000, arrival 100 and before 240, the window starts at sample 860.
        const std::size_t source = (out.arrival + n - before + i) % n;
        out.samples[i] = static_cast<float>(gain * impulse[source]);
    }
    return out;
}

FrequencyResponse ResponseOf(const WindowedImpulse& impulse, int rate, std::span<const double> hz) {
    // At least a second of transform: bins no more than 1 Hz apart.
    RealTransform transform(
        TransformLength(std::max(impulse.samples.size(), static_cast<std::size_t>(rate))));
    const Bins bins = transform.forward(impulse.samples);
    const double n = static_cast<double>(transform.size());
    FrequencyResponse all;
    // Bin 0 is skipped so every frequency is positive for interpolation in log frequency.
    for (std::size_t k = 1; k < bins.size(); ++k) {
        // Undo the peak's delay: multiply by e^(+2 pi i k peak / n).
        const double turn =
            2.0 * std::numbers::pi * static_cast<double>(k) * static_cast<double>(impulse.peak) / n;
        const std::complex<double> value = bins[k] * std::polar(1.0, turn);
        all.hz.push_back(static_cast<double>(k) * rate / n);
        all.db.push_back(std::max(FloorDb, 20.0 * std::log10(std::abs(value))));
        all.degrees.push_back(std::arg(value) * 180.0 / std::numbers::pi);
    }
    return Interpolate(all, hz);
}

double PeakToNoiseDb(std::span<const float> impulse, const WindowedImpulse& windowed, int rate,
                     ImpulseWindow window, std::size_t latest) {
    const std::size_t from = windowed.arrival + samplesOf(window.afterPeak, rate) + 1;
    const std::size_t to = std::min(latest + 1, impulse.size());
    if (from >= to)
        return -FloorDb;
    double energy = 0.0;
    for (std::size_t i = from; i < to; ++i)
        energy += static_cast<double>(impulse[i]) * impulse[i];
    const double mean = energy / static_cast<double>(to - from);
    const double peak = static_cast<double>(impulse[windowed.arrival]) * impulse[windowed.arrival];
    // Checked before the silent tail, so an all-zero impulse reads 0 dB rather than 300.
    if (peak <= 0.0)
        return 0.0;
    if (mean <= 0.0)
        return -FloorDb;
    // A peak of 1.0 over a mean square of 1e-6 gives 60 dB.
    return std::min(-FloorDb, 10.0 * std::log10(peak / mean));
}

} // namespace kdsp::measure
