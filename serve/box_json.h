#pragma once

#include "cli/named_values.h"
#include "serve/served_box.h"

#include <QJsonArray>
#include <QJsonObject>
#include <span>

namespace kdsp::serve {

// {name, page, slot, value, text, unit, lower, upper, lower_text,
// upper_text}: a catalogue parameter (or a bare PAGE:SLOT, with name
// "PAGE:SLOT" and only the number) at `value`; a value outside the
// parameter's range has no text.
QJsonObject ValueJson(Tag tag, std::int32_t value);

// {name, address, state, reason, device_id, system_mode, hint_mode,
// system_modes, hint_modes}; the last five only once the box was read.
QJsonObject BoxJson(const ServedBox& box);

// What the push channel sends: {"type": "values", "box", "values": [...]}
// and {"type": "box", "box": BoxJson}.
QJsonObject ValuesMessage(const ServedBox& box, std::span<const cli::StoredValue> values);
QJsonObject BoxMessage(const ServedBox& box);

} // namespace kdsp::serve
