#pragma once

#include "model/value_kind.h"

#include <optional>
#include <string_view>

namespace kdsp {

// The unit the texts of a kind carry ("Hz", "dB", "%", "ms", ...); "" for
// unitless kinds and lists.
std::string_view UnitOf(ValueKind kind);

// What one step up or down moves for the kinds that step ("0.2dB",
// "1/36 octave"); "" for the others.
std::string_view StepOf(ValueKind kind);

// The index a text names: an item of a list kind ("12dB Butterworth", "on",
// "Atk x 4"; case and blanks do not matter), or a number with or without the
// kind's unit and a "k" for thousands ("3.4dB", "-3.4", "1k", "1.2kHz",
// "1000Hz"). Numbers go to the nearest index (halves to even); a number
// more than half a step outside the kind's scale gives an index outside its
// range. The result is not limited. Nothing when the text is neither.
std::optional<int> ParseValueText(ValueKind kind, std::string_view text);

// The number a typed text names in the kind's unit ("1.2kHz" is 1200, "3.4dB"
// is 3.4), before it goes to a step of the scale; nothing for a text that is
// no number.
std::optional<double> NumberOfText(ValueKind kind, std::string_view text);

} // namespace kdsp
