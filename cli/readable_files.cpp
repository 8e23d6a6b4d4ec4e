#include "cli/readable_files.h"

#include "kdsp/version.h"
#include "presets/preset_file_io.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

namespace kdsp::cli {

namespace fs = std::filesystem;

bool IsReadableFile(const fs::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".toml";
}

std::optional<ReadablePreset> LoadReadableFile(const fs::path& file, std::string& error,
                                               std::optional<PresetKind> expected) {
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (in) {
        // The readable form of a whole setup is under 200 KB.
        text.resize(MaxPresetFileSize + 1);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (!in && !in.eof()) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    if (text.size() > MaxPresetFileSize) {
        error = file.string() + ": too large for a preset";
        return std::nullopt;
    }
    ReadablePresetResult result = ParseReadablePreset(text, expected);
    if (!result.preset)
        error = file.string() + ": " + result.error;
    return std::move(result.preset);
}

ReadableHeader ReadableHeaderNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return {std::string("kdsp ") + VersionText, date};
}

bool WriteTextFile(const fs::path& file, std::string_view text) {
    fs::path temporary = file;
    temporary += ".kdsp-tmp";
    {
        UniqueFile out = CreateNewFile(temporary);
        if (!out)
            return false;
        const bool written = std::fwrite(text.data(), 1, text.size(), out.get()) == text.size() &&
                             std::fflush(out.get()) == 0;
        if (!written) {
            out.reset();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, file, error);
    if (!error)
        return true;
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
}

} // namespace kdsp::cli
