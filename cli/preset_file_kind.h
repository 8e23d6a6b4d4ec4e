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

// Why a preset file was refused, naming it: "cannot read FILE: REASON" when
// it could not be read, "FILE: Data file is corrupted!" and the like when it
// was read and refused.
std::string PresetReadFailure(const std::filesystem::path& file, const PresetReadResult& result);

} // namespace kdsp::cli
