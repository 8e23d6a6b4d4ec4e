#pragma once

#include <span>
#include <vector>

namespace kdsp::chain {

// A whole-sample delay up to a fixed longest delay. A changed delay is
// cross-faded from the old tap to the new one over FadeSamples: jumping
// would click, and a short fade between two far taps still buzzes.
class DelayLine {
public:
    static constexpr int FadeSamples = 2048;

    explicit DelayLine(int longestSamples);

    // Clamped to 0..longest.
    void setDelay(int samples);
    // Takes the new delay at once, without a fade.
    void settle() {
        delay_ = nextDelay_;
        faded_ = FadeSamples;
    }
    void process(std::span<float> block);

private:
    float at(int delay) const;

    std::vector<float> ring_;
    int write_ = 0;
    int delay_ = 0;
    int nextDelay_ = 0;
    int fadeFrom_ = 0;
    int faded_ = FadeSamples; // samples of the fade done
};

} // namespace kdsp::chain
