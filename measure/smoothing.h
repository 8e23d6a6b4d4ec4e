#pragma once

#include "measure/frequency_response.h"

#include <optional>
#include <string>
#include <string_view>

namespace kdsp::measure {

// How a response is smoothed.
struct Smoothing {
    enum class Kind {
        None,
        Octave,         // a fixed width of 1/fraction octave
        Psychoacoustic, // wider at low frequencies, and peaks count more than dips
    };
    Kind kind = Kind::None;
    int fraction = 0; // of Octave: the N of 1/N octave

    static constexpr int FinestFraction = 48;
    bool operator==(const Smoothing&) const = default;
};

// "none", "1/1" .. "1/48" or "psy"; nothing for any other text.
std::optional<Smoothing> ParseSmoothing(std::string_view text);

// The text ParseSmoothing reads back.
std::string SmoothingName(Smoothing smoothing);

// The width of the smoothing window at `hz`, in octaves; 0 for None.
// Psychoacoustic: 1/3 octave up to 100 Hz, narrowing evenly in log frequency
// to 1/6 octave at 1 kHz and above.
double SmoothingOctaves(Smoothing smoothing, double hz);

// The response at its own frequencies, each point the mean over a window of
// SmoothingOctaves centred on it in log frequency (cut at the ends of the
// response), the response taken as linear in log frequency between points.
// Octave smoothing averages power; psychoacoustic smoothing averages the
// cube of the magnitude, since a narrow peak is heard where a narrow dip of
// the same depth is not. A phase is averaged unwrapped, then wrapped back.
FrequencyResponse Smooth(const FrequencyResponse& response, Smoothing smoothing);

} // namespace kdsp::measure
