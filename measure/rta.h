#pragma once

#include "measure/frequency_response.h"
#include "measure/transform.h"

#include <cstddef>
#include <span>
#include <vector>

namespace kdsp::measure {

// A real-time analyser: the level in fractional-octave bands of all the
// sound added since it started, as power averaged over frames.
class Rta {
public:
    // Bands per octave the analyser offers.
    static bool IsBandFraction(int fraction) {
        return fraction == 3 || fraction == 6 || fraction == 12 || fraction == 24;
    }

    // `fraction`: bands per octave, one of IsBandFraction. `frameLength`: a
    // power of two; a longer frame resolves the narrow bands at low
    // frequencies, a shorter one answers sooner.
    Rta(int rate, int fraction, std::size_t frameLength = 32768);

    // Samples as they come, in blocks of any length. Every frameLength/2
    // new samples complete one frame (Hann window, frames overlapping by
    // half).
    void add(std::span<const float> samples);
    std::size_t frames() const { return frames_; }
    void reset();

    // The bands centred at 1 kHz x 2^(k / fraction) from 20 Hz to 20 kHz,
    // each band's level in dB relative to a full-scale sine (a sine of
    // amplitude 1 within a band reads 0 dB), at least -300 dB. Empty
    // before the first frame.
    FrequencyResponse bands() const;

private:
    void analyseFrame();

    int rate_;
    int fraction_;
    RealTransform transform_;
    std::vector<double> window_;
    double windowPower_ = 0.0;
    std::vector<float> pending_;
    std::vector<float> framed_;
    std::vector<double> powerSum_;
    std::size_t frames_ = 0;
};

} // namespace kdsp::measure
