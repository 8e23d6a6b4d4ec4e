#pragma once

#include "measure/frequency_response.h"
#include "measure/impulse.h"
#include "measure/smoothing.h"
#include "measure/sound_io.h"
#include "measure/sweep.h"

#include <optional>
#include <string>
#include <vector>

namespace kdsp::measure {

// The rate every measurement runs at: the box's own.
inline constexpr int MeasureRate = 48000;

struct MeasureSettings {
    SweepSettings sweep;
    int averages = 1; // sweeps, their responses averaged
    // Recorded after the sweep ends: the devices' latency and the room's
    // decay must fit in it.
    double tailSeconds = 2.0;
    ImpulseWindow window;
    Smoothing smoothing;
    std::vector<double> hz; // where the response is given; empty: 1/48 octave, 20 Hz..20 kHz

    static constexpr int MostAverages = 16;
};

struct MeasureReport {
    FrequencyResponse response; // levels in dB of gain from output to input
    std::vector<double> delays; // seconds from the start of playing to the arrival, a sweep each
    double peakDbfs = 0.0;      // the loudest sample recorded, dB re full scale
    double peakToNoiseDb = 0.0; // the worst sweep's
};

// The sweep's level in dB below full scale unless a person picks another:
// loud enough to stand out of a quiet room's noise, far from clipping a
// sound card's output.
inline constexpr double DefaultLevelDbfs = -12.0;
// The sweep lengths a person may pick, in seconds.
inline constexpr double ShortestSweepSeconds = 0.5;
inline constexpr double LongestSweepSeconds = 60.0;
inline constexpr double DefaultSweepSeconds = 5.0;

// Silence played before each sweep.
inline constexpr double LeadInSeconds = 0.5;
// Below this peak to noise ratio the curve is mostly noise.
inline constexpr double LeastPeakToNoiseDb = 20.0;
// A recorded sample at or above this magnitude counts as clipped.
inline constexpr float ClipLevel = 0.999f;
// A recording whose peak stays below this heard nothing.
inline constexpr double SilenceDbfs = -70.0;

// Plays and records the sweep `averages` times and gives the response of
// output to input. Nothing, with the reason in `error`, when the settings
// make no measurement, the devices fail (SoundIo's reasons), the input
// clipped or heard nothing, the sweep did not stand out of the noise, or
// the sound came back too late to fit the recording.
std::optional<MeasureReport> MeasureWithSweeps(SoundIo& sound, const SoundDevice& output,
                                               const SoundDevice& input,
                                               const MeasureSettings& settings,
                                               const SoundIo::Progress& progress,
                                               std::string& error);

} // namespace kdsp::measure
