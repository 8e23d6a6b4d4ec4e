#pragma once

#include "cli/box_connection.h"
#include "presets/preset_reader.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kdsp::cli {

// The values a preset file holds: every slot a .Nddt or .EQdt file carries
// (a slot it repeats with its last value), or the parameters a readable
// .toml file names. Nothing, with a one-line reason naming the file in
// `error`, when the file cannot be read or is refused.
std::optional<std::vector<PresetValue>> LoadPresetValues(const std::filesystem::path& file,
                                                         std::string& error);

// Downloads the boxes' stores, all at once, in their order; nothing for a
// box that was not reached (the reason is on `progress`).
using BoxFetcher = std::vector<std::optional<ParameterStore>> (*)(
    std::span<const BoxConnection> boxes, std::ostream& progress);

// What a box holds, compared as a whole-setup file would carry it.
std::vector<PresetValue> BoxPresetValues(const PageTable& store);

} // namespace kdsp::cli
