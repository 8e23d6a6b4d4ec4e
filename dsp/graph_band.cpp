#include "dsp/graph_band.h"

#include "dsp/rounding.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>

namespace kdsp::dsp {

bool ComputeRecord(GraphBands& bands, int record) {
    assert(record >= 0 && record < GraphBands::Capacity);
    const auto i = static_cast<std::size_t>(record);
    const GraphBands::WindowKey key{bands.type[i], std::bit_cast<std::uint32_t>(bands.q[i]),
                                    std::bit_cast<std::uint32_t>(bands.gain[i]), true};
    if (bands.windowKey[i] != key) {
        bands.windowKey[i] = {};
        if (!BandWindow(bands.window[i], bands.type[i], bands.q[i], bands.gain[i]))
            return false;
        bands.windowKey[i] = key;
    }
    PlaceWindow(bands.window[i], BandCentreHz(RoundToInt(bands.frequency[i])), bands.response[i]);
    return true;
}

void SumResponses(const GraphBands& bands, int count, bool skipBypassed, ResponseSum& sum) {
    sum.fill(0.0);
    const auto records = static_cast<std::size_t>(std::clamp(count, 0, GraphBands::Capacity));
    // Record by record over all points: each point still adds its records
    // in order, and the inner loop is a vector of conversions and adds.
    for (std::size_t r = 0; r < records; ++r) {
        if (skipBypassed && bands.type[r] == BypassedBand)
            continue;
        const ResponseCurve& curve = bands.response[r];
        for (std::size_t j = 0; j < sum.size(); ++j)
            sum[j] += static_cast<double>(curve[j]);
    }
}

} // namespace kdsp::dsp
