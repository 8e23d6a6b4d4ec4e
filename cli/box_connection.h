#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kdsp::cli {

// How a command reaches a box. A search tries as the console does: USB, the
// serial ports, then TCP when an address is given.
struct BoxConnection {
    enum class Kind { Tcp, Serial, Usb, Search } kind = Kind::Tcp;
    std::string host;   // Tcp, Search (empty: no TCP stage)
    std::string port;   // Tcp, Search, as typed
    std::string device; // Serial
    // Search: the ports to try; the system's when unset.
    std::optional<std::vector<std::string>> searchPorts;
};

// The box in one word as the user would type it ("tcp:HOST:PORT",
// "serial:DEVICE", "usb"; "search" for a search).
std::string BoxAddressText(const BoxConnection& box);

// A box named in one word: "tcp:HOST:PORT" (port 1..65535), "serial:DEVICE"
// or "usb". Nothing for any other word.
std::optional<BoxConnection> ParseBoxAddress(std::string_view word);

} // namespace kdsp::cli
