/*
 * Keeps the last frameLength samples in a ring; levelsDb unrolls it oldest first, applies the Hann
 * window, transforms and scales to dB against a full-scale sine.
 */
#include "tune/howl_levels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kdsp::tune {

HowlSpectrum::HowlSpectrum(double rate, std::size_t frameLength)
    : binHz_(rate / static_cast<double>(frameLength)), frame_(frameLength, 0.0f),
      window_(frameLength), ordered_(frameLength), transform_(frameLength) {
    for (std::size_t i = 0; i < frameLength; ++i) {
        // Periodic Hann, over N rather than N - 1: the samples sum to N/2, so fullScale is N/4,
        // 2048 for N = 8192.
        window_[i] = static_cast<float>(
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                 static_cast<double>(frameLength)));
        windowSum_ += window_[i];
    }
}

void HowlSpectrum::add(std::span<const float> samples) {
    for (const float sample : samples) {
        frame_[next_] = sample;
        next_ = (next_ + 1) % frame_.size();
    }
    heard_ += samples.size();
}

std::vector<double> HowlSpectrum::levelsDb() {
    const std::size_t n = frame_.size();
    // Starting at next_, the oldest sample, so the window meets the samples in time order; before
    // full() the unwritten slots are zeros.
    for (std::size_t i = 0; i < n; ++i)
        ordered_[i] = frame_[(next_ + i) % n] * window_[i];
    const measure::Bins bins = transform_.forward(ordered_);
    // A sine of amplitude A peaks at A * windowSum / 2 in its bin.
    const double fullScale = windowSum_ / 2.0;
    std::vector<double> levels(bins.size());
    std::transform(bins.begin(), bins.end(), levels.begin(), [&](const auto& bin) {
        // The floor, -300 dB, keeps a silent bin out of log10(0).
        return 20.0 * std::log10(std::max(std::abs(bin) / fullScale, 1e-15));
    });
    return levels;
}

} // namespace kdsp::tune
