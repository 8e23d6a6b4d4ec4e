#include "chain/room_filter.h"

#include "measure/log_grid.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace kdsp::chain {

std::vector<float> MinimumPhaseImpulse(const measure::FrequencyResponse& room, std::size_t taps,
                                       double sampleRate) {
    // The cepstrum is computed on a grid eight times longer than the filter
    // so that its wrap-around does not fold into the taps kept.
    const std::size_t n = measure::TransformLength(8 * taps);
    measure::RealTransform transform(n);
    measure::Bins logMagnitude(n / 2 + 1);
    for (std::size_t k = 0; k < logMagnitude.size(); ++k) {
        const double hz = sampleRate * static_cast<double>(k) / static_cast<double>(n);
        const double db = measure::LevelAt(room, std::max(hz, 1.0));
        logMagnitude[k] = db * std::numbers::ln10 / 20.0;
    }
    std::vector<float> cepstrum = transform.inverse(logMagnitude);
    // Folding the anticausal half onto the causal one gives the cepstrum of
    // the minimum-phase filter with the same magnitude.
    for (std::size_t j = 1; j < n / 2; ++j) {
        cepstrum[j] *= 2.0f;
        cepstrum[n - j] = 0.0f;
    }
    measure::Bins spectrum = transform.forward(cepstrum);
    for (std::complex<double>& bin : spectrum)
        bin = std::exp(bin);
    std::vector<float> impulse = transform.inverse(spectrum);
    impulse.resize(taps);
    // A half-Hann fade over the last eighth keeps the cut from ringing.
    const std::size_t fade = taps / 8;
    for (std::size_t i = 0; i < fade; ++i) {
        const double t = static_cast<double>(i + 1) / static_cast<double>(fade + 1);
        impulse[taps - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * t));
    }
    return impulse;
}

RoomFilter::RoomFilter(const measure::FrequencyResponse& room, double delayMs, double sampleRate)
    : impulse_(MinimumPhaseImpulse(room, Taps, sampleRate)), transform_(2 * Taps),
      window_(2 * Taps, 0.0f), ready_(Taps, 0.0f),
      delay_(static_cast<std::size_t>(
          std::lround(std::clamp(delayMs, 0.0, LongestDelayMs) * sampleRate / 1000.0))),
      delayLine_(static_cast<int>(std::lround(LongestDelayMs * sampleRate / 1000.0))) {
    filterBins_ = transform_.forward(impulse_);
    delayLine_.setDelay(static_cast<int>(delay_));
    delayLine_.settle();
}

void RoomFilter::runBlock() {
    measure::Bins bins = transform_.forward(window_);
    for (std::size_t k = 0; k < bins.size(); ++k)
        bins[k] *= filterBins_[k];
    const std::vector<float> out = transform_.inverse(bins);
    // Overlap-save: the second half is free of the circular wrap.
    std::copy(out.begin() + static_cast<std::ptrdiff_t>(Taps), out.end(), ready_.begin());
    std::copy(window_.begin() + static_cast<std::ptrdiff_t>(Taps), window_.end(), window_.begin());
}

void RoomFilter::process(std::span<float> samples) {
    for (float& sample : samples) {
        window_[Taps + filled_] = sample;
        sample = ready_[filled_];
        if (++filled_ == Taps) {
            runBlock();
            filled_ = 0;
        }
    }
    delayLine_.process(samples);
}

} // namespace kdsp::chain
