/*
 * Reads readable (.toml) preset files under a size cap, hands the text to the readable-preset
 * parser, and builds the refusal and header text for such files. readWhole asks for one byte more
 * than MaxPresetFileSize so that LoadReadableFile can refuse an oversized file. Every failure
 * comes back as one line naming the file.
 */
#include "cli/readable_files.h"

#include "kdsp/version.h"
#include "model/parameter_catalogue.h"
#include "presets/preset_file_io.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace kdsp::cli {

namespace fs = std::filesystem;

namespace {

// The whole file, or nothing with the system's reason in `why`.
std::optional<std::string> readWhole(const fs::path& file, std::error_code& why) {
    // A directory is refused here with is_a_directory, so that is the reason reported.
    if (fs::is_directory(file, why)) {
        why = std::make_error_code(std::errc::is_a_directory);
        return std::nullopt;
    }
    // errno is cleared so a reason left by an earlier call is not reported; when neither the open
    // nor the read sets errno, EIO is reported.
    errno = 0;
#ifdef _WIN32
    // On Windows the wide-character path is opened, so file names outside the narrow code page
    // still open.
    const UniqueFile in(_wfopen(file.c_str(), L"rb"));
#else
    const UniqueFile in(std::fopen(file.c_str(), "rb"));
#endif
    // One byte beyond the cap is requested, so a read that fills the buffer shows the file is too
    // large without reading the rest of it.
    std::string text(MaxPresetFileSize + 1, '\0');
    const std::size_t read = in ? std::fread(text.data(), 1, text.size(), in.get()) : 0;
    if (!in || std::ferror(in.get())) {
        why = {errno != 0 ? errno : EIO, std::generic_category()};
        return std::nullopt;
    }
    // The buffer shrinks to the bytes actually read, which may be zero for an empty file.
    text.resize(read);
    return text;
}

} // namespace

bool IsReadableFile(const fs::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".toml";
}

std::optional<ReadablePreset> LoadReadableFile(const fs::path& file, std::string& error,
                                               std::optional<PresetKind> expected) {
    std::error_code why;
    const auto text = readWhole(file, why);
    if (!text) {
        error = "cannot read " + file.string() + ": " + why.message();
        return std::nullopt;
    }
    // The readable form of a whole setup is under 200 KB.
    if (text->size() > MaxPresetFileSize) {
        error = file.string() + ": too large for a preset";
        return std::nullopt;
    }
    ReadablePresetResult result = ParseReadablePreset(*text, expected);
    // The parser's reason gets the file name in front; on success error is left as it was.
    if (!result.preset)
        error = file.string() + ": " + result.error;
    return std::move(result.preset);
}

std::optional<std::string> RawOutsideRangeRefusal(const ReadablePreset& preset) {
    if (preset.rawOutsideRange.empty())
        return std::nullopt;
    // Only the first entry of rawOutsideRange is reported: its parameter comes from the catalogue
    // and its value is found in preset.values by tag.
    const Parameter& p = *Parameters().find(preset.rawOutsideRange.front());
    const auto value = std::ranges::find(preset.values, p.tag, &PresetValue::tag);
    return p.name + ": the raw number " + std::to_string(value->value) + " lies outside " +
           FormatParameter(p, p.lower) + ".." + FormatParameter(p, p.upper) +
           "; restore --raw sends it all the same";
}

ReadableHeader ReadableHeaderNow(bool withDate) {
    // The version text is always set, while the date stays empty unless it is asked for.
    ReadableHeader header{std::string("kdsp ") + VersionText, ""};
    if (!withDate)
        return header;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char date[32];
    // UTC with a trailing Z takes 20 characters, which fit in 32 with the terminator.
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc);
    header.date = date;
    return header;
}

} // namespace kdsp::cli
