#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kdsp::cli {

// How a command reaches a box.
struct BoxConnection {
    enum class Kind { Tcp, Serial, Usb } kind = Kind::Tcp;
    std::string host;   // Tcp
    std::string port;   // Tcp, as typed
    std::string device; // Serial
};

// A box named in one word: "tcp:HOST:PORT" (port 1..65535), "serial:DEVICE"
// or "usb". Nothing for any other word.
std::optional<BoxConnection> ParseBoxAddress(std::string_view word);

} // namespace kdsp::cli
