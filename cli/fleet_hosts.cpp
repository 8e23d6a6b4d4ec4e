#include "cli/fleet_hosts.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace kdsp::cli {

namespace {

bool validName(std::string_view name) {
    return !name.empty() && name.front() != '.' && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

std::optional<BoxConnection> connectionOf(const std::string& word) {
    if (auto box = ParseBoxAddress(word))
        return box;
    return ParseBoxAddress("tcp:" + word);
}

} // namespace

std::optional<std::vector<FleetHost>> ParseHostsFile(std::string_view text, std::string& error) {
    std::vector<FleetHost> hosts;
    std::set<std::string, std::less<>> names;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string name, address, extra;
        words >> name >> address >> extra;
        if (name.empty() || name.starts_with('#'))
            continue;
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (address.empty() || !extra.empty())
            return fail("expected NAME HOST:PORT");
        if (!validName(name))
            return fail("'" + name + "' is not a box name (letters, digits, '-', '_', '.')");
        if (names.contains(name))
            return fail("the name '" + name + "' is taken by an earlier line");
        const auto connection = connectionOf(address);
        if (!connection)
            return fail("'" + address + "' is not HOST:PORT with a port 1..65535");
        names.insert(name);
        hosts.push_back({name, *connection});
    }
    if (hosts.empty()) {
        error = "no boxes listed";
        return std::nullopt;
    }
    return hosts;
}

} // namespace kdsp::cli
