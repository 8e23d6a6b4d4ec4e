#pragma once

#include "measure/frequency_response.h"

#include <span>
#include <vector>

namespace kdsp::measure {

// Frequencies evenly spaced in log frequency, `pointsPerOctave` to a
// doubling, from `lowHz` up to the last one not above `highHz` (times a
// hair, so that a range of whole octaves ends on `highHz`). Empty unless
// 0 < lowHz <= highHz and pointsPerOctave > 0.
std::vector<double> LogFrequencies(double lowHz, double highHz, int pointsPerOctave);

// The level at `hz`, interpolated linearly in log frequency between the
// neighbouring points; beyond either end, the level at that end. 0 dB for
// an empty response.
double LevelAt(const FrequencyResponse& response, double hz);

// The response at each of `hz` (positive and increasing) as LevelAt gives
// it; the phase, where there is one, is interpolated unwrapped and wrapped
// back into (-180, 180].
FrequencyResponse Interpolate(const FrequencyResponse& response, std::span<const double> hz);

} // namespace kdsp::measure
