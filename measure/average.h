#pragma once

#include "measure/frequency_response.h"

#include <span>

namespace kdsp::measure {

// The mean of responses taken at several listening positions: levels
// averaged as power, at the first response's frequencies (the others
// interpolated onto them). Phases differ from seat to seat and do not
// average into anything a listener hears, so the mean has none. Empty for
// no responses.
FrequencyResponse AverageResponses(std::span<const FrequencyResponse> responses);

} // namespace kdsp::measure
