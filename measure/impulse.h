#pragma once

#include "measure/frequency_response.h"

#include <cstddef>
#include <span>
#include <vector>

namespace kdsp::measure {

// The part of an impulse response a measurement keeps: the direct sound
// and the early reflections, without the later reverberation and noise
// that make a curve ragged and untrue to what a listener hears as tone.
struct ImpulseWindow {
    double beforePeak = 0.005; // seconds kept before the peak, faded in
    double afterPeak = 0.3;    // seconds kept after it; the last fifth fades out
};

struct WindowedImpulse {
    std::vector<float> samples; // the kept part, windowed
    std::size_t peak = 0;       // the peak's index within `samples`
    std::size_t arrival = 0;    // the peak's index in the whole response: the delay
};

// The window laid around the strongest of samples 0..latest of `impulse`
// (a deconvolved sweep leaves its distortion at the end, and a sound
// arriving later than `latest` was not recorded whole); a window reaching
// before sample 0 wraps round to the end, as a response from a circular
// deconvolution does.
WindowedImpulse WindowImpulse(std::span<const float> impulse, int rate, ImpulseWindow window,
                              std::size_t latest);

// The level and phase of a windowed impulse at each of `hz` (positive,
// increasing), the phase taken relative to the peak so that a pure delay
// reads 0 degrees. Levels are 20 log10 of the gain, at least -300 dB.
FrequencyResponse ResponseOf(const WindowedImpulse& impulse, int rate, std::span<const double> hz);

// How far the peak stands above the samples of `impulse` after the window
// up to `latest`, in dB (energy of the peak over the mean energy a sample
// there); 300 where nothing is left there or it is silent, 0 for a silent
// impulse.
double PeakToNoiseDb(std::span<const float> impulse, const WindowedImpulse& windowed, int rate,
                     ImpulseWindow window, std::size_t latest);

} // namespace kdsp::measure
