#pragma once

#include "dsp/band_response.h"
#include "dsp/response_grid.h"

#include <array>
#include <cstdint>

namespace kdsp::dsp {

// The bands of one channel page as the graph sees them, stored field-wise.
// A page with n equaliser bands uses records 0..n-1 for them and, when it
// has crossovers, record n for the high-pass and n + 1 for the low-pass
// filter.
struct GraphBands {
    static constexpr int Capacity = 22;

    std::array<float, Capacity> gain{};      // dB; 0 for crossover filters
    std::array<float, Capacity> frequency{}; // Hz, centre or corner
    std::array<float, Capacity> q{};         // Q of a peaking band, slope of a shelf
    std::array<ResponseCurve, Capacity> response{};
    std::array<BandTypeCode, Capacity> type{};

    // What each response was placed from, and the type, Q and gain that
    // window was made for: a record whose shape did not change is only
    // placed again. A key of no record is never equal to a real one.
    struct WindowKey {
        BandTypeCode type = -1;
        std::uint32_t q = 0;    // bits of the float
        std::uint32_t gain = 0; // bits of the float
        bool valid = false;

        friend bool operator==(const WindowKey&, const WindowKey&) = default;
    };
    std::array<ResponseWindow, Capacity> window{};
    std::array<WindowKey, Capacity> windowKey{};
};

// Recomputes the response of one record from its other fields, the
// frequency rounded to whole hertz; the window is made anew only when the
// type, Q or gain changed. False, with the response untouched, for a
// crossover of an unknown kind.
bool ComputeRecord(GraphBands& bands, int record);

// The sum, point by point in double precision, of the responses of records
// 0..count-1, in record order; with `skipBypassed` records of type 0 are
// left out.
using ResponseSum = std::array<double, ResponseGrid::Points>;
void SumResponses(const GraphBands& bands, int count, bool skipBypassed, ResponseSum& sum);

} // namespace kdsp::dsp
