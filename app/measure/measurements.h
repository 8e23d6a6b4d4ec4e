#pragma once

#include "chain/chain_settings.h"
#include "measure/frequency_response.h"
#include "model/parameter_store.h"

#include <optional>
#include <string>
#include <string_view>

namespace kdsp {

// One measurement the console keeps: what was heard, under the name the
// user gave it.
struct Measurement {
    std::string name;
    measure::FrequencyResponse response; // gain from output to input, in dB
    bool shown = true;
    // The box's image when it was measured (a loaded file: when it was
    // loaded); its filters are in what was heard.
    std::optional<ParameterStore> heardThrough;
};

// How far a measured curve is moved to sit on the graph: the gain from
// output to microphone is some arbitrary level (tens of dB down), while
// the room's shape is what matters. The mean level from 200 Hz to 2 kHz
// goes to 0 dB; 0 for a response that holds no point there.
double DisplayOffsetDb(const measure::FrequencyResponse& response);

// The measurement as it would be heard with `filter` (an output's EQ and
// crossovers) in the path instead of `heardThrough`, the filters that were
// in it when it was measured: its levels plus the magnitude of exactly the
// filters the box runs now, less that of those it ran then, at the
// measurement's own frequencies.
measure::FrequencyResponse Predicted(const measure::FrequencyResponse& measured,
                                     const chain::FilterSetting& heardThrough,
                                     const chain::FilterSetting& filter);

// A measurement as the text measurement programs exchange, its name in
// the leading comment.
std::string MeasurementText(const Measurement& measurement);
// A measurement read from that text, named `name`. Nothing, with the
// reason in `error` ("line N: ..."), for text that holds no response.
std::optional<Measurement> ParseMeasurement(std::string_view text, std::string name,
                                            std::string& error);

} // namespace kdsp
