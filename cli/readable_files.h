#pragma once

#include "presets/readable_preset.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kdsp::cli {

// Whether a file is a preset in readable form (".toml", any case).
bool IsReadableFile(const std::filesystem::path& file);

// Reads and checks a readable preset (ParseReadablePreset). Nothing, with
// "FILE: line N: ..." or "cannot read FILE: REASON" in `error`, when it is
// refused.
std::optional<ReadablePreset> LoadReadableFile(const std::filesystem::path& file,
                                               std::string& error,
                                               std::optional<PresetKind> expected = std::nullopt);

// Why a readable file may not go to a box as it is: the first raw number
// it gives outside its parameter's range, which a box would take though
// `set` refuses it. Nothing when every value lies within its range.
std::optional<std::string> RawOutsideRangeRefusal(const ReadablePreset& preset);

// What a readable file written now says about where it came from; the date
// only when asked for, so an unchanged setup exports to the same bytes.
ReadableHeader ReadableHeaderNow(bool withDate);

} // namespace kdsp::cli
