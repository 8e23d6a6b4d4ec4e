#pragma once

#include "chain/delay_line.h"
#include "measure/frequency_response.h"
#include "measure/transform.h"

#include <span>
#include <vector>

namespace kdsp::chain {

// A room placed after an output: the magnitude of a response (its phase is
// not used) realised as a minimum-phase filter, then a delay for the way
// from the speaker to the listener.
class RoomFilter {
public:
    // Taps of the filter: long enough for the ring of a resonance at 40 Hz.
    static constexpr std::size_t Taps = 4096;
    static constexpr double LongestDelayMs = 1000.0;

    RoomFilter(const measure::FrequencyResponse& room, double delayMs, double sampleRate);

    // The minimum-phase impulse response the room is realised as.
    const std::vector<float>& impulse() const { return impulse_; }

    // Filters a stream. The filter works in blocks of Taps samples, so the
    // output lags the input by Taps samples besides the room's own delay.
    void process(std::span<float> samples);

    // The delay of process() from input to output in samples, the room's
    // delay included.
    std::size_t latency() const { return Taps + delay_; }

private:
    void runBlock();

    std::vector<float> impulse_;
    measure::RealTransform transform_; // 2 x Taps: overlap-save
    measure::Bins filterBins_;
    std::vector<float> window_; // the last 2 x Taps input samples
    std::vector<float> ready_;  // output of the last block
    std::size_t filled_ = 0;    // new samples in the second half of window_
    std::size_t delay_;
    DelayLine delayLine_;
};

// The minimum-phase impulse response of `taps` samples whose magnitude
// follows `room` (levels beyond its ends held), by the folded real cepstrum.
std::vector<float> MinimumPhaseImpulse(const measure::FrequencyResponse& room, std::size_t taps,
                                       double sampleRate);

} // namespace kdsp::chain
