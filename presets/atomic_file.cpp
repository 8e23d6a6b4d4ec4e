#include "presets/atomic_file.h"

#include <cerrno>
#include <random>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kdsp {

namespace fs = std::filesystem;

namespace {

// Enough tries that only a folder that refuses new files runs out of them.
constexpr int TemporaryNameTries = 64;

std::error_code lastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

std::string randomSuffix(std::mt19937_64& random) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::uint64_t bits = random();
    std::string suffix;
    for (int i = 0; i < 16; ++i, bits >>= 4)
        suffix += Digits[bits & 0x0F];
    return suffix;
}

// A new file under an unused random name in `folder`. The name is short
// whatever the target's length, and carries no preset extension, so a file
// left by a crash never shows up in a preset list.
UniqueFile createTemporary(const fs::path& folder, fs::path& path, std::error_code& error) {
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        path = folder / (".kdsp-" + randomSuffix(random) + ".tmp");
        errno = 0;
        if (UniqueFile file = CreateNewFile(path))
            return file;
        if (errno != EEXIST)
            break;
    }
    error = lastError();
    return nullptr;
}

// The new file gets the permissions of the one it replaces, so a file kept
// private stays private.
void keepPermissions([[maybe_unused]] const fs::path& file, [[maybe_unused]] std::FILE* out) {
#ifndef _WIN32
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(::fileno(out), old.st_mode & 07777);
#endif
}

bool syncToDisk(std::FILE* out) {
#ifdef _WIN32
    return _commit(_fileno(out)) == 0;
#else
    return ::fsync(::fileno(out)) == 0;
#endif
}

// After a rename the folder's entry must reach the disk too; where the
// system cannot sync a folder this is skipped.
void syncFolder([[maybe_unused]] const fs::path& folder) {
#ifndef _WIN32
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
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

std::error_code WriteFileAtomically(const fs::path& file, std::string_view content) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    fs::path temporary;
    std::error_code error;
    UniqueFile out = createTemporary(folder, temporary, error);
    if (!out)
        return error;
    keepPermissions(file, out.get());
    errno = 0;
    const bool written =
        std::fwrite(content.data(), 1, content.size(), out.get()) == content.size() &&
        std::fflush(out.get()) == 0 && syncToDisk(out.get());
    if (!written)
        error = lastError();
    errno = 0;
    if (std::fclose(out.release()) != 0 && !error)
        error = lastError();
    if (!error)
        fs::rename(temporary, file, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return error;
    }
    syncFolder(folder);
    return {};
}

} // namespace kdsp
