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

// A hosts file: one "NAME HOST:PORT" line per box (a box address such as
// tcp:HOST:PORT or serial:DEVICE also does); blank lines and lines starting
// with '#' are skipped. Names are letters, digits, '-', '_' and '.', do not
// start with '.', and appear once. Nothing, with "line N: why" in `error`,
// on the first bad line or for a file without boxes.
std::optional<std::vector<FleetHost>> ParseHostsFile(std::string_view text, std::string& error);

} // namespace kdsp::cli
