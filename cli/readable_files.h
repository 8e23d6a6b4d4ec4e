#pragma once

#include "presets/readable_preset.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kdsp::cli {

// Whether a file is a preset in readable form (".toml", any case).
bool IsReadableFile(const std::filesystem::path& file);

// Reads and checks a readable preset (ParseReadablePreset). Nothing, with
// "FILE: line N: ..." or "FILE: cannot be read" in `error`, when it is
// refused.
std::optional<ReadablePreset> LoadReadableFile(const std::filesystem::path& file,
                                               std::string& error,
                                               std::optional<PresetKind> expected = std::nullopt);

// What a readable file written now says about where it came from.
ReadableHeader ReadableHeaderNow();

// Writes `text` to `file` through a temporary file renamed over it, so the
// file is either the old one or the whole new one. False on failure.
bool WriteTextFile(const std::filesystem::path& file, std::string_view text);

} // namespace kdsp::cli
