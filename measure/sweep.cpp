#include "measure/sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kdsp::measure {

namespace {

constexpr double Pi = std::numbers::pi;

// Power relative to the weakest bin of the sweep's full-level range: below
// it the inverse stops following the sweep's spectrum, so that where the
// sweep has next to nothing (below its start, above its end) the inverse
// does not blow noise up by more than 20 dB over its gain in band, while in
// band it inverts exactly.
constexpr double FloorBelowWeakest = 0.01;

// A raised-cosine step from 0 at `from` to 1 at `to`.
double rise(double x, double from, double to) {
    if (x <= from)
        return 0.0;
    if (x >= to)
        return 1.0;
    return 0.5 - 0.5 * std::cos(Pi * (x - from) / (to - from));
}

} // namespace

bool IsValidSweep(const SweepSettings& s) {
    return s.rate >= 8000 && s.seconds >= 0.1 && s.seconds <= 60.0 && s.startHz >= 1.0 &&
           s.startHz * 4.0 <= s.endHz && s.endHz < s.rate / 2.0 && s.amplitude > 0.0 &&
           s.amplitude <= 1.0;
}

std::vector<float> MakeSweep(const SweepSettings& s) {
    const auto count = static_cast<std::size_t>(std::lround(s.seconds * s.rate));
    const double octaves = std::log(s.endHz / s.startHz);
    const double duration = static_cast<double>(count) / s.rate;
    // Phase of f(t) = start * e^(t octaves / duration), integrated from 0.
    const double scale = 2.0 * Pi * s.startHz * duration / octaves;
    const double fadeIn = duration * std::log(s.fullLowHz() / s.startHz) / octaves;
    const double fadeOut = duration * std::log(s.endHz / s.fullHighHz()) / octaves;
    std::vector<float> sweep(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / s.rate;
        const double envelope = rise(t, 0.0, fadeIn) * rise(duration - t, 0.0, fadeOut);
        const double phase = scale * (std::exp(t * octaves / duration) - 1.0);
        sweep[i] = static_cast<float>(s.amplitude * envelope * std::sin(phase));
    }
    return sweep;
}

SweepInverse::SweepInverse(const SweepSettings& settings, std::size_t longestRecording)
    : transform_(TransformLength(longestRecording + static_cast<std::size_t>(std::lround(
                                                        settings.seconds * settings.rate)))) {
    const std::vector<float> sweep = MakeSweep(settings);
    const Bins spectrum = transform_.forward(sweep);
    const double binHz =
        static_cast<double>(settings.rate) / static_cast<double>(transform_.size());
    const auto binAt = [&](double hz) { return static_cast<std::size_t>(std::lround(hz / binHz)); };
    double weakest = std::numeric_limits<double>::infinity();
    for (std::size_t k = binAt(settings.fullLowHz()); k <= binAt(settings.fullHighHz()); ++k)
        weakest = std::min(weakest, std::norm(spectrum[k]));
    const double floor = FloorBelowWeakest * weakest;
    const double fullHigh = std::log(settings.fullHighHz());
    const double end = std::log(settings.endHz);
    inverse_.resize(spectrum.size());
    for (std::size_t k = 1; k < spectrum.size(); ++k) {
        const double f = std::log(static_cast<double>(k) * binHz);
        inverse_[k] = rise(end - f, 0.0, end - fullHigh) * std::conj(spectrum[k]) /
                      std::max(std::norm(spectrum[k]), floor);
    }
}

std::vector<float> SweepInverse::samples() {
    return transform_.inverse(inverse_);
}

std::vector<float> SweepInverse::deconvolve(std::span<const float> recording) {
    Bins bins = transform_.forward(recording);
    for (std::size_t k = 0; k < bins.size(); ++k)
        bins[k] *= inverse_[k];
    return transform_.inverse(bins);
}

} // namespace kdsp::measure
