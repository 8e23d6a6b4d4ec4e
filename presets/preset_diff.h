#pragma once

#include "presets/preset_reader.h"

#include <span>
#include <string>
#include <vector>

namespace kdsp {

// One parameter two presets (files or boxes) hold with different values.
struct PresetDifference {
    Tag tag = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::string block; // the catalogue's block, "slots" for a slot without a name
    std::string name;  // the catalogue's name, "PAGE:SLOT" for a slot without one
    std::string aText; // the value as the console shows it, the number where
    std::string bText; // it has no text or lies outside the range
};

// The slots both sides hold with different values, grouped by block (blocks
// in store order, unnamed slots last), in store order within a block: a slot
// only one side holds (a partial file, a hint file against a whole setup)
// is not compared, nor an equaliser reset (an action, not a setting). A
// slot held twice on one side counts with its last value.
std::vector<PresetDifference> ComparePresets(std::span<const PresetValue> a,
                                             std::span<const PresetValue> b);

} // namespace kdsp
