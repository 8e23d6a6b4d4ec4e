#pragma once

#include "cli/box_config.h"
#include "cli/box_connection.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kdsp::serve {

inline constexpr int DefaultServePort = 8686;

struct NamedBox {
    std::string name; // in URLs: /api/v1/boxes/NAME
    cli::BoxConnection connection;
};

struct ServeOptions {
    std::string listenHost = "127.0.0.1";
    int listenPort = DefaultServePort;
    std::vector<NamedBox> boxes;
    std::vector<std::string> allowedOrigins;
    std::optional<std::filesystem::path> tokenFile; // the config folder's when unset
    bool printToken = false;
    bool help = false;
    bool version = false;
    std::int64_t maxBody = 1 << 20;
    int requestsPerSecond = 200;
    int maxClients = 100;
    int maxConnections = 256; // HTTP connections at once
    int requestTimeoutS = 30; // from a request's first byte to its last
};

// kdsp-serve's arguments: boxes as the CLI names them (--tcp HOST:PORT,
// --serial DEVICE, --usb, --box NAME|ADDRESS, each adding one box), a
// hosts file of `kdsp fleet` (--hosts FILE), else the default box
// (KDSP_BOX, the config file, a search). A box is called by its name in
// the hosts file or the config, else "box1", "box2", ... in the order
// given. Nothing, with a one-line reason in `error`, on a bad argument.
std::optional<ServeOptions> ParseServeOptions(const std::vector<std::string>& args,
                                              const cli::Environment& env, std::string& error);

extern const char* const ServeUsage;

} // namespace kdsp::serve
