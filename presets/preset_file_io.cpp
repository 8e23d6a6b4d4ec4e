/*
 * Reads preset files into decoded values and writes the store out as preset files. Reading is
 * bounded in size, and writing goes through WriteFileAtomically.
 */
#include "presets/preset_file_io.h"

#include "presets/preset_format.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace kdsp {

namespace fs = std::filesystem;

namespace {

std::error_code lastReadError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

UniqueFile openForReading(const fs::path& file) {
#ifdef _WIN32
    return UniqueFile(_wfopen(file.c_str(), L"rb"));
#else
    return UniqueFile(std::fopen(file.c_str(), "rb"));
#endif
}

} // namespace

PresetReadResult ReadPresetFile(const fs::path& file, PresetKind kind) {
    PresetReadResult failed{PresetStatus::CannotOpen, {}, {}, {}};
    std::error_code status;
    // Some systems open a folder for reading and fail only on the read.
    if (fs::is_directory(file, status)) {
        failed.readError = std::make_error_code(std::errc::is_a_directory);
        return failed;
    }
    // Cleared so a failed open that sets no errno reports EIO rather than a stale code.
    errno = 0;
    const UniqueFile in = openForReading(file);
    if (!in) {
        failed.readError = lastReadError();
        return failed;
    }
    // One byte beyond the limit, so any longer file reaches the decoder with more than
    // MaxPresetFileSize bytes while no more than that is ever read.
    std::string bytes(MaxPresetFileSize + 1, '\0');
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), in.get());
    // A short read at end of file is normal; only the stream's error flag fails the read.
    if (std::ferror(in.get())) {
        failed.readError = lastReadError();
        return failed;
    }
    bytes.resize(read);
    return DecodePresetFile(kind, bytes);
}

bool WritePresetFile(const fs::path& file, PresetKind kind, const PageTable& store,
                     std::error_code& error) {
    error = WriteFileAtomically(file, EncodePresetFile(kind, store));
    return !error;
}

bool WritePresetFile(const fs::path& file, PresetKind kind, const PageTable& store) {
    std::error_code ignored;
    return WritePresetFile(file, kind, store, ignored);
}

} // namespace kdsp
