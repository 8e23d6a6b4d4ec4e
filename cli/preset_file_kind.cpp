/*
 * Maps a preset file's extension to a preset kind by comparing both sides in lower case, and turns
 * a failed read result into one console line that names the file.
 */
#include "cli/preset_file_kind.h"

#include "presets/preset_messages.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace kdsp::cli {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // Each char goes through unsigned char so that tolower never gets a negative value from a byte
    // above 127.
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

std::optional<PresetKind> PresetKindOfFile(const std::filesystem::path& file) {
    const std::string extension = lower(file.extension().string());
    // The kind's own extension is lowered too, so ".NDDT" matches however the kind spells it; the
    // first matching kind wins.
    for (PresetKind kind : PresetKinds)
        if (extension == lower(InfoOf(kind).extension))
            return kind;
    return std::nullopt;
}

std::string_view EnglishMessageOf(PresetStatus status) {
    switch (status) {
    case PresetStatus::CannotOpen:
        return FileNotFoundMessage.english;
    case PresetStatus::FormatError:
        return FileFormatErrorMessage.english;
    // Every status other than CannotOpen and FormatError, Ok included, falls back to the
    // corrupted-file message.
    default:
        return FileCorruptedMessage.english;
    }
}

std::string PresetReadFailure(const std::filesystem::path& file, const PresetReadResult& result) {
    // A failed open carries the system's reason in readError, so that reason is reported instead
    // of a stock message.
    if (result.status == PresetStatus::CannotOpen)
        return "cannot read " + file.string() + ": " + result.readError.message();
    return file.string() + ": " + std::string(EnglishMessageOf(result.status));
}

} // namespace kdsp::cli
