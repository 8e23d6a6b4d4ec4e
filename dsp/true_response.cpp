/*
 * Computes the magnitude response that the designed biquads actually produce, at each point of the
 * shared frequency grid. AddGridResponse multiplies the complex responses of a run of sections at
 * each grid point and adds the result in dB to a running sum. Repeated calls therefore add one
 * cascade's dB curve on top of another. TrueBandResponse designs a single band into a zeroed sum
 * and copies it out as floats. SumTrueResponses clears the sum and adds each usable band record.
 */
#include "dsp/true_response.h"

#include <algorithm>
#include <cstddef>

namespace kdsp::dsp {

namespace {

std::array<double, ResponseGrid::Points> MakeGridFrequencies() {
    std::array<double, ResponseGrid::Points> hz{};
    for (std::size_t i = 0; i < hz.size(); ++i)
        hz[i] = IndexToFreq(static_cast<double>(i));
    return hz;
}

void AddCascade(const BiquadCascade& cascade, ResponseSum& sum, double sampleRate) {
    // Only the first `count` sections of the fixed array are designed ones; the rest are skipped.
    AddGridResponse(std::span(cascade.sections).first(static_cast<std::size_t>(cascade.count)), sum,
                    sampleRate);
}

} // namespace

const std::array<double, ResponseGrid::Points>& GridFrequencies() {
    // Built on the first call and kept, so later calls return the same array.
    static const std::array<double, ResponseGrid::Points> hz = MakeGridFrequencies();
    return hz;
}

void AddGridResponse(std::span<const BiquadCoefficients> sections, ResponseSum& sum,
                     double sampleRate) {
    const auto& hz = GridFrequencies();
    for (std::size_t i = 0; i < sum.size(); ++i) {
        // Sections are combined as a complex product and converted to dB once per point; an empty
        // span leaves h at 1.
        std::complex<double> h = 1.0;
        for (const BiquadCoefficients& s : sections)
            h *= BiquadResponse(s, hz[i], sampleRate);
        sum[i] += GainDb(h);
    }
}

bool TrueBandResponse(ResponseCurve& curve, BandTypeCode type, double hz, double q, double gainDb,
                      double sampleRate) {
    BiquadCascade cascade;
    if (!BandBiquads(cascade, type, hz, q, gainDb, sampleRate))
        return false;
    ResponseSum sum{};
    AddCascade(cascade, sum, sampleRate);
    std::transform(sum.begin(), sum.end(), curve.begin(),
                   [](double v) { return static_cast<float>(v); });
    return true;
}

void SumTrueResponses(const GraphBands& bands, int count, bool skipBypassed, ResponseSum& sum,
                      double sampleRate) {
    sum.fill(0.0);
    // A negative count reads no records, and a count above Capacity stops at Capacity.
    const auto records = static_cast<std::size_t>(std::clamp(count, 0, GraphBands::Capacity));
    for (std::size_t r = 0; r < records; ++r) {
        if (skipBypassed && bands.type[r] == BypassedBand)
            continue;
        BiquadCascade cascade;
        // A band that BandBiquads refuses adds nothing to the sum.
        if (BandBiquads(cascade, bands.type[r], bands.frequency[r], bands.q[r], bands.gain[r],
                        sampleRate))
            AddCascade(cascade, sum, sampleRate);
    }
}

} // namespace kdsp::dsp
