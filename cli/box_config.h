#pragma once

#include "cli/box_connection.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kdsp::cli {

// What the user's config file says about boxes:
//
//   box = "room1"                      # the box used when none is named
//   search_tcp = "192.168.1.21:8899"   # the TCP address a search tries last
//   serial_ports = ["/dev/ttyUSB0"]    # the ports a search tries (default: the system's)
//   [boxes]
//   room1 = "tcp:192.168.1.21:8899"
//   bar = "serial:/dev/ttyUSB0"
struct BoxConfig {
    std::optional<std::string> box;
    std::optional<BoxConnection> searchTcp;
    std::optional<std::vector<std::string>> serialPorts;
    std::map<std::string, BoxConnection, std::less<>> boxes;
};

// Nothing, with "line N: why" in `error`, for a file that is not TOML or
// holds a key or value this does not know.
std::optional<BoxConfig> ParseBoxConfig(std::string_view text, std::string& error);

// Reads an environment variable; nullptr when it is not set.
using Environment = std::function<const char*(const char* name)>;

// $XDG_CONFIG_HOME/kdsp/config.toml, else $HOME/.config/kdsp/config.toml;
// nothing when neither variable is set.
std::optional<std::filesystem::path> BoxConfigPath(const Environment& env);

// The config file, or an empty config when there is none. Nothing, with
// "PATH: why" in `error`, when it exists but cannot be read or is refused.
std::optional<BoxConfig> LoadBoxConfig(const Environment& env, std::string& error);

// A word naming a box: an address (tcp:HOST:PORT, serial:DEVICE, usb) or a
// name of the config's [boxes]. Nothing, with why in `error`, otherwise.
std::optional<BoxConnection> ResolveBoxWord(std::string_view word, const BoxConfig& config,
                                            std::string& error);

// The box a command uses when none is named: KDSP_BOX, else the config's
// `box`, else a search (Kind::Search, with the config's TCP address and
// serial ports). Nothing, with why in `error`, when KDSP_BOX or `box`
// names no box.
std::optional<BoxConnection> DefaultBox(const Environment& env, const BoxConfig& config,
                                        std::string& error);

// The system's environment.
const char* SystemEnvironment(const char* name);

} // namespace kdsp::cli
