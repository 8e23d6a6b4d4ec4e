#pragma once

#include <span>

namespace kdsp::chain {

// A feed-forward peak limiter: the envelope follows a rising |x| at once, so
// no peak passes, and falls with the release time constant; above the
// threshold the level is reduced by the ratio.
class PeakLimiter {
public:
    void set(bool enabled, double thresholdDb, double releaseMs, double ratio, double sampleRate);
    void process(std::span<float> block);

private:
    bool enabled_ = false;
    double threshold_ = 1.0;
    double attack_ = 1.0; // share of the step taken per sample
    double release_ = 1.0;
    double slope_ = 0.0; // 1 - 1/ratio
    double envelope_ = 0.0;
};

} // namespace kdsp::chain
