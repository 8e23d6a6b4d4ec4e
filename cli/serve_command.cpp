#include "cli/serve_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#if defined(__unix__)
#include <unistd.h>
#endif

namespace kdsp::cli {

namespace {

constexpr const char* Program = "kdsp-serve";

// Beside the running kdsp, as a package installs both; empty when unknown.
std::filesystem::path besideKdsp() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    std::filesystem::path beside = self.parent_path() / Program;
    return std::filesystem::exists(beside, error) ? beside : std::filesystem::path();
}

} // namespace

int RunServeCommand(Args args, Streams io) {
#if defined(__unix__)
    const std::filesystem::path beside = besideKdsp();
    const std::string path = beside.empty() ? Program : beside.string();
    std::vector<std::string> words{path};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    io.out.flush();
    io.err.flush();
    // The daemon takes this process over: a service manager's signals and
    // the exit status are its own.
    if (beside.empty())
        execvp(Program, argv.data());
    else
        execv(path.c_str(), argv.data());
    io.err << "kdsp serve: cannot run " << Program << " (" << std::strerror(errno)
           << "); it is installed beside kdsp or on PATH\n";
    return ExitFailed;
#else
    (void)args;
    io.err << "kdsp serve: run " << Program << " directly on this system\n";
    return ExitFailed;
#endif
}

} // namespace kdsp::cli
