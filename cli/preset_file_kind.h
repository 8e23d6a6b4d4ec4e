#pragma once

#include "presets/preset_kind.h"
#include "presets/preset_reader.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kdsp::cli {

// The preset kind a file's extension names (".Nddt" or ".EQdt", any case).
std::optional<PresetKind> PresetKindOfFile(const std::filesystem::path& file);

// The console's English message for a file that cannot be loaded.
std::string_view EnglishMessageOf(PresetStatus status);

// "FILE: why" for a preset file that cannot be loaded: the system's reason
// when it could not be opened, the console's message otherwise.
std::string PresetReadError(const std::filesystem::path& file, PresetStatus status);

} // namespace kdsp::cli
