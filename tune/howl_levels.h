#pragma once

#include "measure/transform.h"

#include <cstddef>
#include <span>
#include <vector>

namespace kdsp::tune {

// What the howl detector watches of a live input: the level spectrum of the
// last `frameLength` samples heard, Hann windowed, in dB per bin relative to
// a full-scale sine. A long frame resolves howls at low frequencies, where
// a narrow peak is only a few hertz wide.
class HowlSpectrum {
public:
    // `frameLength`: a power of two, at least 64.
    HowlSpectrum(double rate, std::size_t frameLength);

    double binHz() const { return binHz_; }

    // Samples as they come, in blocks of any length.
    void add(std::span<const float> samples);
    // Whether a whole frame has been heard since the start.
    bool full() const { return heard_ >= frame_.size(); }
    // Bins 0..frameLength/2 of the last frame.
    std::vector<double> levelsDb();

private:
    double binHz_;
    std::vector<float> frame_; // a ring of the last frameLength samples
    std::vector<float> window_;
    std::vector<float> ordered_;
    std::size_t next_ = 0;
    std::size_t heard_ = 0;
    double windowSum_ = 0.0;
    measure::RealTransform transform_;
};

} // namespace kdsp::tune
