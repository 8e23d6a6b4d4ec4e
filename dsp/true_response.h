#pragma once

#include "dsp/filter_design.h"
#include "dsp/graph_band.h"

#include <span>

namespace kdsp::dsp {

// What the real filters do, on the grid the drawn curves use. The drawn
// curve keeps one shape at every frequency; a real biquad's bell narrows and
// its shelf bends as it nears the Nyquist frequency, so near the top of the
// band the two part.

// The grid point frequencies in hertz.
const std::array<double, ResponseGrid::Points>& GridFrequencies();

// Adds the magnitude in dB of `sections` at every grid point to `sum`.
void AddGridResponse(std::span<const BiquadCoefficients> sections, ResponseSum& sum,
                     double sampleRate = BoxSampleRate);

// The real response of one band as the graph codes it (BandBiquads). False,
// with `curve` untouched, for a crossover of an unknown kind.
bool TrueBandResponse(ResponseCurve& curve, BandTypeCode type, double hz, double q, double gainDb,
                      double sampleRate = BoxSampleRate);

// The real counterpart of SumResponses: records 0..count-1 from their type,
// frequency, Q and gain (responses and windows are not used); a crossover of
// an unknown kind adds nothing.
void SumTrueResponses(const GraphBands& bands, int count, bool skipBypassed, ResponseSum& sum,
                      double sampleRate = BoxSampleRate);

} // namespace kdsp::dsp
