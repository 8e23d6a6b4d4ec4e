/*
 * Helpers on kept measurements. They compute a display offset from the 200–2000 Hz band, predict a
 * measured response under a changed filter, and turn a measurement into text and back through
 * measure's response-text format.
 */
#include "app/measure/measurements.h"

#include "chain/signal_chain.h"
#include "measure/response_text.h"

namespace kdsp {

// Averages the dB values between 200 and 2000 Hz and negates the average, so adding the offset
// centres the curve on 0 dB there. Points at 80 and 82 dB give −81; with no point in the band the
// offset is 0.
double DisplayOffsetDb(const measure::FrequencyResponse& response) {
    constexpr double Low = 200.0;
    constexpr double High = 2000.0;
    double sum = 0.0;
    int count = 0;
    for (std::size_t i = 0; i < response.size(); ++i) {
        if (response.hz[i] >= Low && response.hz[i] <= High) {
            sum += response.db[i];
            ++count;
        }
    }
    return count == 0 ? 0.0 : -sum / count;
}

// At each frequency, adds the gain of the new filter's sections and subtracts that of the sections
// the measurement was heard through. The phase is cleared, since only the magnitude is adjusted.
measure::FrequencyResponse Predicted(const measure::FrequencyResponse& measured,
                                     const chain::FilterSetting& heardThrough,
                                     const chain::FilterSetting& filter) {
    const auto now = chain::FilterSections(filter);
    const auto then = chain::FilterSections(heardThrough);
    measure::FrequencyResponse predicted = measured;
    predicted.degrees.clear();
    for (std::size_t i = 0; i < predicted.size(); ++i) {
        const double hz = predicted.hz[i];
        for (const dsp::BiquadCoefficients& section : now)
            predicted.db[i] += dsp::BiquadGainDb(section, hz, chain::ChainSampleRate);
        for (const dsp::BiquadCoefficients& section : then)
            predicted.db[i] -= dsp::BiquadGainDb(section, hz, chain::ChainSampleRate);
    }
    return predicted;
}

std::string MeasurementText(const Measurement& measurement) {
    return measure::FormatResponseText(measurement.response, measurement.name);
}

std::optional<Measurement> ParseMeasurement(std::string_view text, std::string name,
                                            std::string& error) {
    auto response = measure::ParseResponseText(text, error);
    if (!response)
        return std::nullopt;
    // A parsed measurement starts with shown set to true, like one just measured.
    return Measurement{std::move(name), std::move(*response), true, std::nullopt};
}

} // namespace kdsp
