#pragma once

#include "cli/preset_sources.h"

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kdsp::cli {

struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// Exit statuses of the `kdsp` command.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;        // the command ran and reports a failure
inline constexpr int ExitBadUsage = 2;      // the arguments were wrong
inline constexpr int ExitInterrupted = 130; // SIGINT or SIGTERM, as a shell reports it

using Args = std::span<const std::string>;
using Command = int (*)(Args, Streams);

// The commands that talk to boxes; builds without Qt have none.
struct BoxCommands {
    Command box = nullptr;
    Command fleet = nullptr;
    BoxFetcher fetch = nullptr; // for diff
    Command devices = nullptr;
    Command measure = nullptr; // needs the sound devices
    Command serve = nullptr;   // runs the daemon, kdsp-serve
};

// Runs `kdsp` with its arguments (program name excluded).
int Run(Args args, Streams io, const BoxCommands& boxes = {});

int RunValueCommand(Args args, Streams io);
int RunFrameCommand(Args args, Streams io);
int RunResponseCommand(Args args, Streams io);
int RunFftCommand(Args args, Streams io);
int RunPresetCommand(Args args, Streams io);
int RunParamsCommand(Args args, Streams io);
int RunFitCommand(Args args, Streams io);
// Exit 0 when equal, 1 when different, 2 on any error.
int RunDiffCommand(Args args, Streams io, BoxFetcher fetch);

// The help of one command (`kdsp box --help`), or nullptr when it has none.
const char* CommandHelp(std::string_view command);

// Reports a usage error on stderr and returns ExitBadUsage.
int BadUsage(Streams io, const std::string& message);

// Parses a whole decimal integer; false on anything else.
bool ParseInt(const std::string& text, long long& value);
// Parses a whole number in the C locale; false on anything else.
bool ParseNumber(const std::string& text, double& value);
// ParseNumber for a finite single-precision value; false on anything else.
bool ParseFloat(const std::string& text, float& value);

} // namespace kdsp::cli
