/*
 * Turns the text of a hosts file into a list of boxes, each a name and a parsed connection, and
 * reads that text from disk under a size cap. ParseHostsFile walks the lines in order, strips
 * comments and checks each name and address. It keeps two maps, one keyed by the case-folded name
 * and one by a normalised address key, each pointing to the line that first used it, so a repeat
 * is refused with the earlier line's number. LoadHostsFile reads the file, hands the text to
 * ParseHostsFile and puts the file path in front of any error.
 */
#include "cli/fleet_hosts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kdsp::cli {

namespace {

// The UTF-8 byte-order mark; ParseHostsFile strips it so it does not become part of the first
// name.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Passes only a non-empty name of ASCII letters, digits, '-', '_' and '.' that does not start with
// '.'; e.g. "hall-2.left" passes, ".hidden" fails.
bool validName(std::string_view name) {
    return !name.empty() && name.front() != '.' && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

// Folds only ASCII A to Z and leaves every other byte as it is, so the result does not depend on
// the locale; e.g. "Stage-A" becomes "stage-a".
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

// The word is tried as a full box address first; if that fails it gets a second try as "tcp:" +
// word, which is how a bare HOST:PORT is read.
std::optional<BoxConnection> connectionOf(const std::string& word) {
    if (auto box = ParseBoxAddress(word))
        return box;
    return ParseBoxAddress("tcp:" + word);
}

// One key per box: two lines with the same key would open two links to it.
std::string addressKey(const BoxConnection& c) {
    // TCP hosts compare without case but ports compare as stored text, and serial devices compare
    // verbatim; e.g. "tcp:Box1:80" and "tcp:box1:80" share a key. USB and search connections all
    // fall through to the one key "usb", so a second such line is refused as a duplicate.
    switch (c.kind) {
    case BoxConnection::Kind::Tcp:
        return "tcp:" + lowerCase(c.host) + ":" + c.port;
    case BoxConnection::Kind::Serial:
        return "serial:" + c.device;
    case BoxConnection::Kind::Usb:
    case BoxConnection::Kind::Search:
        break;
    }
    return "usb";
}

} // namespace

std::optional<std::vector<FleetHost>> ParseHostsFile(std::string_view text, std::string& error) {
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    std::vector<FleetHost> hosts;
    // Backups are NAME.Nddt: names equal but for case would overwrite each
    // other on a file system that ignores case.
    std::map<std::string, int, std::less<>> nameLines;
    // Maps an address key to the name and line that took it, for the duplicate message.
    std::map<std::string, std::pair<std::string, int>, std::less<>> addressLines;
    std::istringstream lines{std::string(text)};
    std::string line;
    // Blank and comment lines are counted too, so the line numbers in errors match an editor's.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Everything from the first '#' on is dropped, so no name or address can contain '#'.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string name, address, extra;
        // An empty name means a blank or comment-only line. A non-empty third word means too many
        // fields. A trailing '\r' from a CRLF file is skipped as whitespace here.
        words >> name >> address >> extra;
        if (name.empty())
            continue;
        // Sets the error and yields nullopt. Parsing stops at the first bad line, so later lines
        // are not checked.
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (address.empty() || !extra.empty())
            return fail("expected NAME HOST:PORT");
        if (!validName(name))
            return fail("'" + name + "' is not a box name (letters, digits, '-', '_', '.')");
        // Only the first 20 characters of an overlong name are quoted, to keep the message short.
        if (name.size() > MaxBoxNameLength)
            return fail("the name '" + name.substr(0, 20) + "...' is longer than " +
                        std::to_string(MaxBoxNameLength) + " characters");
        const std::string key = lowerCase(name);
        if (const auto taken = nameLines.find(key); taken != nameLines.end())
            return fail("the name '" + name + "' is taken by line " +
                        std::to_string(taken->second) +
                        " (names differing only in case count "
                        "as one)");
        const auto connection = connectionOf(address);
        if (!connection)
            return fail("'" + address + "' is not HOST:PORT with a port 1..65535");
        const std::string where = addressKey(*connection);
        if (const auto taken = addressLines.find(where); taken != addressLines.end())
            return fail("'" + address + "' is already box '" + taken->second.first + "' (line " +
                        std::to_string(taken->second.second) + "); one box takes one link");
        nameLines.emplace(key, number);
        addressLines.emplace(where, std::pair{name, number});
        hosts.push_back({name, *connection});
    }
    // A file with only comments and blank lines is refused.
    if (hosts.empty()) {
        error = "no boxes listed";
        return std::nullopt;
    }
    return hosts;
}

namespace {
// 1 << 20 bytes is 1 MiB, the figure the size error quotes.
constexpr std::size_t MaxHostsFileSize = 1 << 20;
} // namespace

std::optional<std::vector<FleetHost>> LoadHostsFile(const std::string& file, std::string& error) {
    std::error_code failed;
    // The error_code overload does not throw. For a missing file it returns false, and the open
    // below then reports the problem.
    if (std::filesystem::is_directory(file, failed)) {
        error = file + ": is a folder, not a hosts file";
        return std::nullopt;
    }
    // Binary mode passes the bytes unchanged. The word reads in ParseHostsFile already cope with
    // CRLF line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // The buffer is one byte longer than the cap, so a read that fills it proves the file is too
    // large. A 1,048,576-byte file reads short and is accepted; a 1,048,577-byte file fills the
    // buffer and is refused.
    std::string text(MaxHostsFileSize + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MaxHostsFileSize) {
        error = file + ": longer than a hosts file may be (1 MiB)";
        return std::nullopt;
    }
    // A short read that did not reach end of file means the read broke off.
    if (!in.eof()) {
        error = file + ": read error";
        return std::nullopt;
    }
    auto hosts = ParseHostsFile(text, error);
    // The "line N: why" from the parser gets the path in front of it.
    if (!hosts)
        error = file + ": " + error;
    return hosts;
}

} // namespace kdsp::cli
