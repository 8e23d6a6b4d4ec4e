#include "chain/delay_line.h"

#include <algorithm>
#include <cstddef>

namespace kdsp::chain {

DelayLine::DelayLine(int longestSamples)
    : ring_(static_cast<std::size_t>(std::max(longestSamples, 0) + 1), 0.0f) {}

void DelayLine::setDelay(int samples) {
    samples = std::clamp(samples, 0, static_cast<int>(ring_.size()) - 1);
    if (samples == nextDelay_)
        return;
    // A change during a fade starts the next fade from the tap it was
    // heading for.
    fadeFrom_ = faded_ < FadeSamples ? nextDelay_ : delay_;
    delay_ = fadeFrom_;
    nextDelay_ = samples;
    faded_ = 0;
}

float DelayLine::at(int delay) const {
    const int read = write_ - delay;
    return ring_[static_cast<std::size_t>(read < 0 ? read + static_cast<int>(ring_.size()) : read)];
}

void DelayLine::process(std::span<float> block) {
    // The ring is written even without a delay: a later delay starts from
    // the music that just passed, not from silence.
    const int size = static_cast<int>(ring_.size());
    for (float& sample : block) {
        ring_[static_cast<std::size_t>(write_)] = sample;
        if (faded_ < FadeSamples) {
            ++faded_;
            const double t = static_cast<double>(faded_) / FadeSamples;
            sample = static_cast<float>(t * at(nextDelay_) + (1.0 - t) * at(fadeFrom_));
            if (faded_ == FadeSamples)
                delay_ = nextDelay_;
        } else {
            sample = at(delay_);
        }
        if (++write_ == size)
            write_ = 0;
    }
}

} // namespace kdsp::chain
