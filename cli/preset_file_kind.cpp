#include "cli/preset_file_kind.h"

#include "presets/preset_messages.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace kdsp::cli {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

std::optional<PresetKind> PresetKindOfFile(const std::filesystem::path& file) {
    const std::string extension = lower(file.extension().string());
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
    default:
        return FileCorruptedMessage.english;
    }
}

std::string PresetReadError(const std::filesystem::path& file, PresetStatus status) {
    std::string why(EnglishMessageOf(status));
    if (status == PresetStatus::CannotOpen) {
        std::error_code failed;
        if (std::filesystem::is_directory(file, failed))
            why = "is a folder, not a preset file";
        else if (std::ifstream in(file, std::ios::binary); !in)
            why = std::strerror(errno);
    }
    return file.string() + ": " + why;
}

} // namespace kdsp::cli
