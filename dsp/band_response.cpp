/*
 * Works out one band's drawn response: BandWindow picks a window shape from the type code, Q and
 * gain, and ComputeBandResponse lays that window on the curve, centred on the band's frequency
 * snapped to the response grid.
 */
#include "dsp/band_response.h"

#include "dsp/crossover.h"
#include "dsp/rounding.h"
#include "dsp/sections.h"

#include <array>
#include <utility>

namespace kdsp::dsp {

int SnapToGrid(int hz) {
    // The frequency becomes a fractional grid index, is rounded half to even, and goes back to
    // hertz as a whole number.
    return RoundToInt(IndexToFreq(RoundHalfEven(FreqToIndex(hz))));
}

float DrawnQ(float q) {
    static constexpr std::array<std::pair<float, float>, 5> Remapped{{
        {102.0f, 98.0f},
        {108.0f, 100.0f},
        {114.0f, 101.0f},
        {121.0f, 102.0f},
        {128.0f, 103.0f},
    }};
    // Only these five exact values are remapped, so 108 draws as 100 and any other Q passes
    // unchanged.
    for (const auto& [from, to] : Remapped) {
        if (q == from)
            return to;
    }
    return q;
}

bool BandWindow(ResponseWindow& window, BandTypeCode type, float q, float gain) {
    q = DrawnQ(q);
    // Only the low byte counts, so code lies in 0..255 and code / 100 is 0 for plain bands and 1
    // or 2 for high- and low-pass.
    const int code = type & 0xFF;
    switch (code / 100) {
    case 0:
        switch (code) {
        case PeakingBand:
            PeakingWindow(window, q, gain);
            return true;
        case LowShelfBand:
            ShelfWindow(window, false, q, gain);
            return true;
        case HighShelfBand:
            ShelfWindow(window, true, q, gain);
            return true;
        // Codes 0 and 4..99 draw as a peaking window with 0 dB gain, which is flat.
        default:
            PeakingWindow(window, q, 0.0f);
            return true;
        }
    default:
        // The kind is code mod 20: 213 gives low-pass kind 13, which CrossoverWindow refuses.
        const ResponseWindow* crossover = CrossoverWindow(code % 20, code / 100 == 2);
        if (crossover == nullptr)
            return false;
        window = *crossover;
        return true;
    }
}

double BandCentreHz(int hz) {
    return SectionCentreHz(SnapToGrid(hz));
}

bool ComputeBandResponse(ResponseCurve& curve, int hz, BandTypeCode type, float q, float gain) {
    ResponseWindow window;
    if (!BandWindow(window, type, q, gain))
        return false;
    PlaceWindow(window, BandCentreHz(hz), curve);
    return true;
}

} // namespace kdsp::dsp
