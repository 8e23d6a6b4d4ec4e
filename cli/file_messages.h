#pragma once

#include <cstdio>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <system_error>

namespace kdsp::cli {

// "kdsp: cannot write PATH: REASON", the one line of a failed write.
std::string CannotWriteMessage(const std::filesystem::path& file, const std::error_code& why);
// "kdsp: cannot read PATH: REASON".
std::string CannotReadMessage(const std::filesystem::path& file, const std::error_code& why);

// Flushes and closes the command's standard output and returns the exit
// status: `status` when everything reached it, ExitFailed with one line on
// `err` naming the output and the system's reason when anything did not (a
// full disk, a closed pipe, /dev/full), so a cut output never passes for a
// whole one.
int FinishStandardOutput(int status, std::ostream& out, std::FILE* file, std::ostream& err);

} // namespace kdsp::cli
