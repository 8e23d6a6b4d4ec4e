#pragma once

#include "model/parameter_store.h"
#include "presets/atomic_file.h"
#include "presets/preset_kind.h"
#include "presets/preset_reader.h"

#include <filesystem>
#include <system_error>

namespace kdsp {

// Reads and checks a preset file (DecodePresetFile); a file that cannot be
// opened or read, a folder included, gives CannotOpen with the system's
// reason. Never reads more than one byte past MaxPresetFileSize.
PresetReadResult ReadPresetFile(const std::filesystem::path& file, PresetKind kind);

// Writes the store as a preset file of `kind` (WriteFileAtomically), so the
// target is either the old file or the complete new one. False, with the
// reason in `error` where given, when anything failed.
bool WritePresetFile(const std::filesystem::path& file, PresetKind kind, const PageTable& store);
bool WritePresetFile(const std::filesystem::path& file, PresetKind kind, const PageTable& store,
                     std::error_code& error);

} // namespace kdsp
