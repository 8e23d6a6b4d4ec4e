#pragma once

#include "measure/transform.h"

#include <cstddef>
#include <span>
#include <vector>

namespace kdsp::measure {

// An exponential sine sweep: the frequency rises from startHz to endHz at a
// constant number of octaves a second, so that every octave gets the same
// time and the sweep's spectrum falls like pink noise.
struct SweepSettings {
    int rate = 48000;
    double seconds = 5.0;
    double startHz = 10.0;
    double endHz = 23000.0;
    double amplitude = 0.5; // the peak; 1 is full scale

    // The range the sweep covers at full level: it fades in over the first
    // octave and out over the last eighth of an octave, so that it starts
    // and stops without a click.
    double fullLowHz() const { return startHz * 2.0; }
    double fullHighHz() const { return endHz / 1.0905077326652577; } // 2^(1/8)
};

// Whether the settings make a sweep: a rate of at least 8 kHz, 0.1 to 60
// seconds, 1 Hz <= startHz, startHz * 4 <= endHz < rate / 2, amplitude
// within (0, 1].
bool IsValidSweep(const SweepSettings& settings);

// The sweep's samples, rate x seconds of them (rounded).
std::vector<float> MakeSweep(const SweepSettings& settings);

// The sweep's inverse filter: convolved with the sweep, a band-limited
// impulse at time 0. It is the sweep's spectrum inverted wherever the sweep
// has energy, with a gain limited where it has next to none, and faded out
// over the sweep's top eighth of an octave (above it a sound card's own
// filters cut in). Held as bins of one transform length, enough for
// recordings up to `longestRecording` samples.
class SweepInverse {
public:
    SweepInverse(const SweepSettings& settings, std::size_t longestRecording);

    std::size_t transformLength() const { return transform_.size(); }
    // The inverse filter's own samples, transformLength() of them.
    std::vector<float> samples();

    // The impulse response that turned the sweep into `recording`
    // (recorded from the moment the sweep started playing, at most the
    // longest recording's length): transformLength() samples, time 0 at
    // sample 0. Any distortion of the system lands before time 0, that is
    // at the end of the returned samples, away from the linear response.
    std::vector<float> deconvolve(std::span<const float> recording);

private:
    RealTransform transform_;
    Bins inverse_;
};

} // namespace kdsp::measure
