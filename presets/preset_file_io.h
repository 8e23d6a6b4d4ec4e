#pragma once

#include "model/parameter_store.h"
#include "presets/preset_kind.h"
#include "presets/preset_reader.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace kdsp {

// Reads and checks a preset file (DecodePresetFile); a file that cannot be
// opened or read gives CannotOpen. Never reads more than one byte past
// MaxPresetFileSize.
PresetReadResult ReadPresetFile(const std::filesystem::path& file, PresetKind kind);

struct FileCloser {
    void operator()(std::FILE* file) const;
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` for writing only when nothing exists under that name yet; a
// link planted there, even one pointing nowhere, makes it fail. Null on
// failure.
UniqueFile CreateNewFile(const std::filesystem::path& path);

// Writes the store as a preset file of `kind`. The content goes to a new
// temporary file under a random name in the target's folder, created
// exclusively, and is then renamed over the target, so the target is either
// the old file or the complete new one. False when anything failed; no
// temporary file is left behind.
bool WritePresetFile(const std::filesystem::path& file, PresetKind kind, const PageTable& store);

} // namespace kdsp
