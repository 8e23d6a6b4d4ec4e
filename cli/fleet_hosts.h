#pragma once

#include "cli/box_connection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kdsp::cli {

// One box of a venue.
struct FleetHost {
    std::string name; // also the name of its backup file
    BoxConnection connection;
};

// A box name also names its backup file, with room to spare on any file
// system.
inline constexpr std::size_t MaxBoxNameLength = 64;

// A hosts file: one "NAME HOST:PORT" line per box (a box address such as
// tcp:HOST:PORT or serial:DEVICE also does); '#' starts a comment, blank
// lines are skipped, a leading byte-order mark is ignored. Names are
// letters, digits, '-', '_' and '.', do not start with '.', are at most
// MaxBoxNameLength long and appear once, whatever their case; each box
// address appears once. Nothing, with "line N: why" in `error`, on the
// first bad line or for a file without boxes.
std::optional<std::vector<FleetHost>> ParseHostsFile(std::string_view text, std::string& error);

// Reads and parses a hosts file; nothing, with "FILE: why" in `error`, when
// it cannot be read, is larger than 1 MiB or is refused.
std::optional<std::vector<FleetHost>> LoadHostsFile(const std::string& file, std::string& error);

} // namespace kdsp::cli
