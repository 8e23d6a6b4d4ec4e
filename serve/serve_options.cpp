/*
 * Turns kdsp-serve's command line into ServeOptions in one left-to-right pass. Box options each
 * add a NamedBox through addBox, which names unnamed boxes box1, box2 and so on and rejects
 * duplicate names; the config file is loaded lazily and at most once, only when --box or the
 * default box needs it. Any failure returns nullopt with a message in error, and when no box was
 * given the environment's default box is added after the loop.
 */
#include "serve/serve_options.h"

#include "cli/cli.h"
#include "cli/fleet_hosts.h"
#include "link/host_port.h"

#include <algorithm>

namespace kdsp::serve {

const char* const ServeUsage =
    R"(usage: kdsp-serve [BOX...] [--hosts FILE] [--listen ADDRESS:PORT] [OPTIONS]

Owns the links to one or more boxes and serves them over HTTP and a
WebSocket, with a phone page at /.

BOX is --tcp HOST:PORT, --serial DEVICE, --usb or --box NAME|ADDRESS (each
adds one box); --hosts FILE adds the boxes of a kdsp fleet hosts file.
Without any, the box of KDSP_BOX or of the config file, else a search.

  --listen ADDRESS:PORT   where to listen (default 127.0.0.1:8686); any
                          address but loopback needs the token
  --print-token           show the token and the login link, then exit
  --token-file FILE       keep the token there (default: the config folder)
  --allow-origin ORIGIN   let pages of ORIGIN use the API (CORS); repeatable
  --max-body BYTES        largest request body (default 1048576)
  --rate N                requests a second from one address (default 200)
  --max-clients N         WebSocket clients at once (default 100)
  --max-connections N     HTTP connections at once (default 256)
  --request-timeout S     seconds a request may take to arrive (default 30)
  -h, --help              show this and exit
  -v, --version           show the version and exit
)";

namespace {

// Accepts only a whole number from 1 to most; with most 3600, '0', '-3' and '3601' all fail.
bool positive(const std::string& text, long long& value, long long most) {
    return cli::ParseInt(text, value) && value >= 1 && value <= most;
}

} // namespace

std::optional<ServeOptions> ParseServeOptions(const std::vector<std::string>& args,
                                              const cli::Environment& env, std::string& error) {
    ServeOptions options;
    std::optional<cli::BoxConfig> config;
    const auto loadConfig = [&]() -> const cli::BoxConfig* {
        if (!config)
            config = cli::LoadBoxConfig(env, error);
        return config ? &*config : nullptr;
    };
    int unnamed = 0;
    const auto addBox = [&](std::string name, const cli::BoxConnection& box) {
        // The counter is shared by all unnamed boxes, so --tcp, --usb and --serial in that order
        // become box1, box2 and box3.
        if (name.empty())
            name = "box" + std::to_string(++unnamed);
        const auto sameName = [&](const NamedBox& b) { return b.name == name; };
        // Names are compared exactly; a hosts-file entry called box1 after an unnamed --tcp is
        // refused.
        if (std::ranges::any_of(options.boxes, sameName)) {
            error = "two boxes are called " + name;
            return false;
        }
        options.boxes.push_back({name, box});
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Flags without a value are handled before this matters, so a trailing --help is fine but
        // a trailing --rate is an error.
        const bool hasValue = i + 1 < args.size();
        const std::string value = hasValue ? args[i + 1] : "";
        long long number = 0;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version" || arg == "-v") {
            options.version = true;
            continue;
        }
        if (arg == "--print-token") {
            options.printToken = true;
            continue;
        }
        if (arg == "--usb") {
            if (!addBox("", *cli::ParseBoxAddress("usb")))
                return std::nullopt;
            continue;
        }
        // Anything else must be a --option with a value; '-x' or a bare word is refused here.
        if (!arg.starts_with("--")) {
            error = "unexpected '" + arg + "'";
            return std::nullopt;
        }
        if (!hasValue) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // Skips the value so the loop does not read it as an argument.
        ++i;
        if (arg == "--tcp" || arg == "--serial") {
            // --tcp HOST:PORT becomes 'tcp:HOST:PORT' and --serial DEVICE becomes 'serial:DEVICE'
            // for the shared address parser.
            const auto box = cli::ParseBoxAddress((arg == "--tcp" ? "tcp:" : "serial:") + value);
            if (!box) {
                error = arg == "--tcp" ? "--tcp needs HOST:PORT with a port 1..65535"
                                       : "--serial needs a device";
                return std::nullopt;
            }
            if (!addBox("", *box))
                return std::nullopt;
        } else if (arg == "--box") {
            const cli::BoxConfig* boxes = loadConfig();
            if (!boxes)
                return std::nullopt;
            const auto box = cli::ResolveBoxWord(value, *boxes, error);
            if (!box)
                return std::nullopt;
            // A word naming a configured box keeps that name; an address gets the next boxN name.
            const bool named = boxes->boxes.contains(value);
            if (!addBox(named ? value : "", *box))
                return std::nullopt;
        } else if (arg == "--hosts") {
            const auto hosts = cli::LoadHostsFile(value, error);
            if (!hosts)
                return std::nullopt;
            for (const cli::FleetHost& host : *hosts)
                if (!addBox(host.name, host.connection))
                    return std::nullopt;
        } else if (arg == "--listen") {
            const auto endpoint = ParseHostPort(value);
            if (!endpoint) {
                error = "--listen needs ADDRESS:PORT (port 0 picks a free one)";
                return std::nullopt;
            }
            // Only the last --listen counts.
            options.listenHost = endpoint->host;
            options.listenPort = endpoint->port;
        } else if (arg == "--token-file") {
            options.tokenFile = value;
        } else if (arg == "--allow-origin") {
            options.allowedOrigins.push_back(value);
        } else if (arg == "--max-body" && positive(value, number, 1 << 30)) {
            options.maxBody = number;
        } else if (arg == "--rate" && positive(value, number, 1000000)) {
            options.requestsPerSecond = static_cast<int>(number);
        } else if (arg == "--max-clients" && positive(value, number, 100000)) {
            options.maxClients = static_cast<int>(number);
        } else if (arg == "--max-connections" && positive(value, number, 100000)) {
            options.maxConnections = static_cast<int>(number);
        } else if (arg == "--request-timeout" && positive(value, number, 3600)) {
            options.requestTimeoutS = static_cast<int>(number);
        } else {
            error = arg == "--max-body" || arg == "--rate" || arg == "--max-clients" ||
                            arg == "--max-connections" || arg == "--request-timeout"
                        ? arg + " needs a whole number from 1"
                        : "unknown option " + arg;
            return std::nullopt;
        }
    }
    // The default box is looked up only when a box is needed: help, version and --print-token end
    // the program before boxes are used.
    if (options.boxes.empty() && !options.printToken && !options.help && !options.version) {
        const cli::BoxConfig* boxes = loadConfig();
        if (!boxes)
            return std::nullopt;
        const auto box = cli::DefaultBox(env, *boxes, error);
        if (!box)
            return std::nullopt;
        // No box has been added yet, so the name box1 cannot clash and the result needs no check.
        addBox("", *box);
    }
    return options;
}

} // namespace kdsp::serve
