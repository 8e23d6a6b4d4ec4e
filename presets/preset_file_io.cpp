#include "presets/preset_file_io.h"

#include "presets/preset_format.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#endif

namespace kdsp {

namespace fs = std::filesystem;

namespace {

// Enough tries that only a folder that refuses new files runs out of them.
constexpr int TemporaryNameTries = 64;

std::string randomSuffix(std::mt19937_64& random) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::uint64_t bits = random();
    std::string suffix;
    for (int i = 0; i < 16; ++i, bits >>= 4)
        suffix += Digits[bits & 0x0F];
    return suffix;
}

// Creates a new temporary file in `folder` under an unused random name. The
// name carries neither extension, so a file left by a crash never shows up
// in a preset list.
UniqueFile createTemporary(const fs::path& folder, fs::path& path) {
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        path = folder / (".kdsp-save-" + randomSuffix(random) + ".tmp");
        if (UniqueFile file = CreateNewFile(path))
            return file;
    }
    return nullptr;
}

} // namespace

void FileCloser::operator()(std::FILE* file) const {
    std::fclose(file);
}

UniqueFile CreateNewFile(const fs::path& path) {
    // "x" creates exclusively: any entry under the name, a link included,
    // makes the open fail, so nothing is followed.
#ifdef _WIN32
    // The Windows C library takes "x" but truncates an existing file all
    // the same; its own exclusive open does not.
    const int fd =
        _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (!file)
        _close(fd);
    return UniqueFile(file);
#else
    return UniqueFile(std::fopen(path.c_str(), "wbx"));
#endif
}

PresetReadResult ReadPresetFile(const fs::path& file, PresetKind kind) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        return {PresetStatus::CannotOpen, {}, {}};
    std::string bytes(MaxPresetFileSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return {PresetStatus::CannotOpen, {}, {}};
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return DecodePresetFile(kind, bytes);
}

bool WritePresetFile(const fs::path& file, PresetKind kind, const PageTable& store) {
    fs::path temporary;
    UniqueFile out = createTemporary(file.parent_path(), temporary);
    if (!out)
        return false;
    const std::string content = EncodePresetFile(kind, store);
    const bool written =
        std::fwrite(content.data(), 1, content.size(), out.get()) == content.size();
    const bool closed = std::fclose(out.release()) == 0;
    std::error_code error;
    if (written && closed)
        fs::rename(temporary, file, error);
    if (!written || !closed || error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

} // namespace kdsp
