/*
 * Gathers parameter values from a readable .toml preset, a binary preset file chosen by its
 * extension, or a box's downloaded store. Each failure returns nothing and leaves one line naming
 * the file in error.
 */
#include "cli/preset_sources.h"

#include "cli/preset_file_kind.h"
#include "cli/readable_files.h"
#include "presets/preset_file_io.h"

#include <map>

namespace kdsp::cli {

std::optional<std::vector<PresetValue>> LoadPresetValues(const std::filesystem::path& file,
                                                         std::string& error) {
    // The .toml test comes first; its loader fills error itself.
    if (IsReadableFile(file)) {
        auto preset = LoadReadableFile(file, error);
        if (!preset)
            return std::nullopt;
        return std::move(preset->values);
    }
    const auto kind = PresetKindOfFile(file);
    if (!kind) {
        error = file.string() + ": not a preset file (.Nddt, .EQdt or .toml)";
        return std::nullopt;
    }
    const PresetReadResult read = ReadPresetFile(file, *kind);
    if (read.status != PresetStatus::Ok) {
        error = PresetReadFailure(file, read);
        return std::nullopt;
    }
    // The map keeps the last value written for each tag and walks the tags in order: a file
    // writing tag 5 as 3 and then as 7 yields the single entry {5, 7}, so the result is sorted by
    // tag.
    std::map<Tag, std::int32_t> last;
    for (const PresetValue& v : read.written)
        last[v.tag] = v.value;
    std::vector<PresetValue> values;
    for (const auto& [tag, value] : last)
        values.push_back({tag, value});
    return values;
}

// Lists the store as a whole-setup file would carry it, so it compares directly with file values.
std::vector<PresetValue> BoxPresetValues(const PageTable& store) {
    return PresetFileValues(PresetKind::WholeSetup, store);
}

} // namespace kdsp::cli
