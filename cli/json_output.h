#pragma once

#include "cli/named_values.h"
#include "model/parameter_catalogue.h"
#include "presets/preset_diff.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kdsp::cli {

// JSON documents of the command's results. One library writes and escapes
// them all.

// An array of parameter descriptions.
std::string ParametersJson(std::span<const Parameter* const> parameters);

// An array of {name, page, slot, value, text}, the name and text from the
// catalogue; name and text are left out
// for a slot the catalogue does not know, text for a value outside the
// parameter's range.
std::string ValuesJson(std::span<const StoredValue> values);

// The box's two mode lists, the current mode of each (from 1) and, for
// `info`, the device id.
struct ModeLists {
    std::optional<std::string> deviceId;
    int systemMode = 1;
    int hintMode = 1;
    std::span<const std::string> systemNames;
    std::span<const std::string> hintNames;
};
std::string ModesJson(const ModeLists& modes);

// {a, b, equal, differences: [{block, name, page, slot, a, b, a_text,
// b_text}]}, `a` and `b` naming the two sides.
std::string DifferencesJson(std::string_view a, std::string_view b,
                            std::span<const PresetDifference> differences);

// One box of a fleet command: its name, "done", "differs" or "failed", the
// result line and the seconds it took.
struct FleetRow {
    std::string box;
    std::string status;
    std::string result;
    double seconds = 0;
};
// An array of {box, status, result, seconds}.
std::string FleetJson(std::span<const FleetRow> rows);

} // namespace kdsp::cli
