#pragma once

#include "measure/frequency_response.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kdsp::measure {

// The most points a response file may hold; more is a damaged or foreign
// file rather than a measurement.
inline constexpr std::size_t MaxResponsePoints = 1'000'000;

// Reads the plain text form measurement programs exchange: one point a
// line, "Hz dB" or "Hz dB degrees", the values separated by spaces, tabs,
// commas or semicolons. '*' and '#' start a comment that runs to the end of
// the line; blank lines, carriage returns and a leading byte-order mark are
// skipped. Either every point has a phase or none has. Nothing, with
// "line N: why" in `error`, for a line that is not two or three finite
// numbers, a frequency that is not positive or not above the one before,
// or a text without points.
std::optional<FrequencyResponse> ParseResponseText(std::string_view text, std::string& error);

// The text form of a well-formed response, readable by ParseResponseText:
// `comment` (each of its lines after "* "), then one "Hz dB [degrees]" line
// a point, each value in the shortest form that reads back exactly.
std::string FormatResponseText(const FrequencyResponse& response, std::string_view comment = {});

} // namespace kdsp::measure
