/*
 * Converts between a BoxConnection and its one-word form: ParseBoxAddress reads "usb", "serial:"
 * and "tcp:" words, and BoxAddressText writes them back. A search has a text, "search", but no
 * word parses to one.
 */
#include "cli/box_connection.h"

#include "link/host_port.h"

namespace kdsp::cli {

std::optional<BoxConnection> ParseBoxAddress(std::string_view word) {
    BoxConnection connection;
    if (word == "usb") {
        connection.kind = BoxConnection::Kind::Usb;
        return connection;
    }
    // "serial:" alone is refused; the device is everything after the prefix, further colons
    // included.
    if (word.starts_with("serial:") && word.size() > 7) {
        connection.kind = BoxConnection::Kind::Serial;
        connection.device = word.substr(7);
        return connection;
    }
    if (word.starts_with("tcp:")) {
        const auto endpoint = ParseHostPort(word.substr(4));
        // A port below 1, as in "tcp:host:0", is refused; the port is kept as decimal text.
        if (!endpoint || endpoint->port < 1)
            return std::nullopt;
        connection.kind = BoxConnection::Kind::Tcp;
        connection.host = endpoint->host;
        connection.port = std::to_string(endpoint->port);
        return connection;
    }
    return std::nullopt;
}

std::string BoxAddressText(const BoxConnection& box) {
    switch (box.kind) {
    case BoxConnection::Kind::Tcp:
        // A host with a colon, such as an IPv6 address, is put in brackets to keep it apart from
        // the port.
        return "tcp:" +
               (box.host.find(':') != std::string::npos ? "[" + box.host + "]" : box.host) + ":" +
               box.port;
    case BoxConnection::Kind::Serial:
        return "serial:" + box.device;
    case BoxConnection::Kind::Usb:
        return "usb";
    case BoxConnection::Kind::Search:
        break;
    }
    return "search";
}

} // namespace kdsp::cli
