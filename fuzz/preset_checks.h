#pragma once

// What every preset-reader target demands of the reader, whatever it was
// fed: a refused file brings no values, an accepted one names only slots
// inside the store with values the box can take, and applying it stays
// inside the 31 x 165 table.
#include "presets/preset_reader.h"

#include <cstdlib>
#include <string_view>

namespace kdsp::fuzz {

inline void CheckPresetReader(std::string_view bytes) {
    for (PresetKind kind : PresetKinds) {
        const PresetReadResult result = DecodePresetFile(kind, bytes);
        if (result.status != PresetStatus::Ok && !result.values.empty())
            std::abort();
        for (const PresetValue& v : result.values)
            if (!PageTable::contains(v.tag) || v.value < 0 || v.value > MaxPresetValue)
                std::abort();
        ParameterStore store;
        ApplyPresetValues(result.values, store);
    }
}

} // namespace kdsp::fuzz
