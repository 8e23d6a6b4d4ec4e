/*
 * Converts the limiter's settings into per-sample coefficients and limits a block in place. set()
 * turns the threshold into a linear level and the release time into a one-pole coefficient;
 * process() follows the envelope and scales every sample while the envelope is above the
 * threshold.
 */
#include "chain/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace kdsp::chain {

namespace {

// Smoothing coefficient for a one-pole filter. For example, 10 ms at 48000 Hz is 480 samples,
// which gives about 0.0021; under one sample it is 1, so the envelope falls at once.
double Coefficient(double ms, double sampleRate) {
    const double samples = std::max(ms, 0.0) * sampleRate / 1000.0;
    return samples < 1.0 ? 1.0 : 1.0 - std::exp(-1.0 / samples);
}

} // namespace

void PeakLimiter::set(bool enabled, double thresholdDb, double releaseMs, double ratio,
                      double sampleRate) {
    enabled_ = enabled;
    threshold_ = std::pow(10.0, thresholdDb / 20.0);
    release_ = Coefficient(releaseMs, sampleRate);
    slope_ = 1.0 - 1.0 / std::max(ratio, 1.0);
    if (!enabled_)
        envelope_ = 0.0;
}

void PeakLimiter::process(std::span<float> block) {
    if (!enabled_)
        return;
    for (float& sample : block) {
        const double level = std::fabs(static_cast<double>(sample));
        // A rising level replaces the envelope outright; a falling one moves the envelope toward
        // the level by release_ of the difference on each sample.
        envelope_ = level > envelope_ ? level : envelope_ + release_ * (level - envelope_);
        if (envelope_ > threshold_) {
            // Above the threshold the output rises 1/ratio dB per input dB.
            const double gain = std::pow(envelope_ / threshold_, -slope_);
            sample = static_cast<float>(sample * gain);
        }
    }
}

} // namespace kdsp::chain
