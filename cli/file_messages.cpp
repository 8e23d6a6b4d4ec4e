#include "cli/file_messages.h"

#include "cli/cli.h"

#include <cerrno>
#include <ostream>

#ifndef _WIN32
#include <climits>
#include <unistd.h>
#endif

namespace kdsp::cli {

namespace {

// What standard output is, for the message: the file behind it where the
// system tells, otherwise "standard output".
std::string standardOutputName([[maybe_unused]] std::FILE* file) {
#ifndef _WIN32
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(::fileno(file));
    const ssize_t size = ::readlink(link.c_str(), target, sizeof target - 1);
    if (size > 0 && target[0] == '/')
        return "standard output (" + std::string(target, static_cast<std::size_t>(size)) + ")";
#endif
    return "standard output";
}

} // namespace

std::string CannotWriteMessage(const std::filesystem::path& file, const std::error_code& why) {
    return "kdsp: cannot write " + file.string() + ": " + why.message();
}

std::string CannotReadMessage(const std::filesystem::path& file, const std::error_code& why) {
    return "kdsp: cannot read " + file.string() + ": " + why.message();
}

int FinishStandardOutput(int status, std::ostream& out, std::FILE* file, std::ostream& err) {
    // A write that failed earlier left its reason in errno; nothing the
    // command did afterwards reached the system, since a failed stream
    // writes no more.
    const std::error_code earlier(errno != 0 ? errno : EIO, std::generic_category());
    bool failed = !out || std::ferror(file) != 0;
    std::error_code why = earlier;
    if (!failed) {
        errno = 0;
        out.flush();
        failed = !out || std::fflush(file) != 0;
        why = {errno != 0 ? errno : EIO, std::generic_category()};
    }
    const std::string name = standardOutputName(file);
    errno = 0;
    if (std::fclose(file) != 0 && !failed) {
        failed = true;
        why = {errno != 0 ? errno : EIO, std::generic_category()};
    }
    if (!failed)
        return status;
    err << "kdsp: cannot write " << name << ": " << why.message() << std::endl;
    return ExitFailed;
}

} // namespace kdsp::cli
