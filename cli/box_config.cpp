/*
 * Reads the user's TOML config of boxes and picks the box a command uses when none is named.
 * ParseBoxConfig screens the text with TomlInputProblem, parses it with the TOML library and walks
 * the top-level keys in read(). The helpers below throw a Refusal prefixed with "line N: ", which
 * ParseBoxConfig turns into error text, so the first bad key ends the whole parse. LoadBoxConfig
 * finds the file through the environment and reads a bounded amount before parsing. ResolveBoxWord
 * and DefaultBox then turn a word, KDSP_BOX or the config into a BoxConnection.
 */
#include "cli/box_config.h"

#include "presets/toml_guard.h"
#include "presets/toml_library.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace kdsp::cli {

namespace {

// A config file is a few lines; anything larger is not one.
constexpr std::size_t MaxConfigSize = 64 * 1024;

// Thrown by the readers below and caught only in ParseBoxConfig, where its text becomes the error;
// a type of its own keeps it apart from the TOML library's exceptions.
struct Refusal {
    std::string text;
};

std::string lineOf(const toml::node& node) {
    return "line " + std::to_string(node.source().begin.line) + ": ";
}

// The reference points into the parsed tree and lives only as long as it does; a number, array or
// table in place of text is refused under the given key.
const std::string& textOf(const toml::node& node, std::string_view key) {
    if (const auto* text = node.as_string())
        return text->get();
    throw Refusal{lineOf(node) + std::string(key) + " takes a text in quotes"};
}

// Only a one-word address is accepted here, so a [boxes] entry cannot name another entry.
BoxConnection addressOf(const toml::node& node, std::string_view key) {
    const std::string& word = textOf(node, key);
    if (auto box = ParseBoxAddress(word))
        return *box;
    throw Refusal{lineOf(node) + std::string(key) + ": '" + word +
                  "' is not tcp:HOST:PORT, serial:DEVICE or usb"};
}

void readBoxes(const toml::node& node, BoxConfig& config) {
    const auto* table = node.as_table();
    if (table == nullptr)
        throw Refusal{lineOf(node) + "boxes is a table: [boxes] with NAME = \"ADDRESS\" lines"};
    for (const auto& [name, value] : *table)
        config.boxes.emplace(std::string(name.str()), addressOf(value, name.str()));
}

// An empty list [] still sets serialPorts, so a search gets no ports rather than the system's.
std::vector<std::string> portsOf(const toml::node& node) {
    const auto* array = node.as_array();
    if (array == nullptr)
        throw Refusal{lineOf(node) + "serial_ports takes a list of device names"};
    std::vector<std::string> ports;
    for (const toml::node& port : *array)
        ports.push_back(textOf(port, "serial_ports"));
    return ports;
}

// Keys are handled in table order, and any key not listed refuses the whole file.
BoxConfig read(const toml::table& root) {
    BoxConfig config;
    for (const auto& [key, value] : root) {
        if (key == "box") {
            config.box = textOf(value, "box");
        } else if (key == "search_tcp") {
            const std::string& endpoint = textOf(value, "search_tcp");
            auto box = ParseBoxAddress("tcp:" + endpoint);
            if (!box)
                throw Refusal{lineOf(value) + "search_tcp: '" + endpoint +
                              "' is not HOST:PORT with a port 1..65535"};
            config.searchTcp = std::move(box);
        } else if (key == "serial_ports") {
            config.serialPorts = portsOf(value);
        } else if (key == "boxes") {
            readBoxes(value, config);
        } else {
            throw Refusal{lineOf(value) + "unknown key '" + std::string(key.str()) +
                          "' (box, search_tcp, serial_ports, [boxes])"};
        }
    }
    return config;
}

} // namespace

// A problem found by TomlInputProblem is returned as is, without a line prefix; exceptions other
// than the three caught here pass on to the caller.
std::optional<BoxConfig> ParseBoxConfig(std::string_view text, std::string& error) {
    if (auto problem = TomlInputProblem(text)) {
        error = *problem;
        return std::nullopt;
    }
    try {
        return read(toml::parse(text));
    } catch (const toml::parse_error& failed) {
        // Parse errors get the same "line N: " form as refusals.
        error = "line " + std::to_string(failed.source().begin.line) + ": " +
                std::string(failed.description());
    } catch (const TomlLibraryFault& fault) {
        error = fault.what();
    } catch (const Refusal& refusal) {
        error = refusal.text;
    }
    return std::nullopt;
}

// An empty variable counts as unset, and XDG_CONFIG_HOME wins when both are set.
std::optional<std::filesystem::path> BoxConfigPath(const Environment& env) {
    const char* xdg = env("XDG_CONFIG_HOME");
    if (xdg != nullptr && *xdg != '\0')
        return std::filesystem::path(xdg) / "kdsp" / "config.toml";
    const char* home = env("HOME");
    if (home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".config" / "kdsp" / "config.toml";
    return std::nullopt;
}

std::optional<BoxConfig> LoadBoxConfig(const Environment& env, std::string& error) {
    const auto path = BoxConfigPath(env);
    std::error_code failed;
    // No path, no file, or an error while checking all give an empty config rather than an error.
    if (!path || !std::filesystem::exists(*path, failed))
        return BoxConfig{};
    const auto fail = [&](const std::string& why) {
        error = path->string() + ": " + why;
        return std::nullopt;
    };
    if (std::filesystem::is_directory(*path, failed))
        return fail("is a folder, not a config file");
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        return fail(std::strerror(errno));
    // The buffer is one byte over the limit: a 65537-byte file fills it and is refused, while a
    // 65536-byte file reads 65536 bytes and reaches end of file.
    std::string text(MaxConfigSize + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MaxConfigSize)
        return fail("longer than a config file may be (64 KiB)");
    // Fewer bytes than the buffer without end of file means the stream failed partway.
    if (!in.eof())
        return fail("read error");
    std::string why;
    auto config = ParseBoxConfig(text, why);
    if (!config)
        return fail(why);
    return config;
}

std::optional<BoxConnection> ResolveBoxWord(std::string_view word, const BoxConfig& config,
                                            std::string& error) {
    // Address syntax is tried first, so a [boxes] name such as "usb" is never reached.
    if (auto box = ParseBoxAddress(word))
        return box;
    if (const auto named = config.boxes.find(word); named != config.boxes.end())
        return named->second;
    error = "'" + std::string(word) +
            "' is neither a box address (tcp:HOST:PORT, serial:DEVICE, usb) nor a box named in "
            "the config file's [boxes]";
    return std::nullopt;
}

std::optional<BoxConnection> DefaultBox(const Environment& env, const BoxConfig& config,
                                        std::string& error) {
    // An empty KDSP_BOX counts as unset; the prefix on the error tells the user where the bad word
    // came from.
    if (const char* word = env("KDSP_BOX"); word != nullptr && *word != '\0') {
        auto box = ResolveBoxWord(word, config, error);
        if (!box)
            error = "KDSP_BOX: " + error;
        return box;
    }
    if (config.box) {
        auto box = ResolveBoxWord(*config.box, config, error);
        if (!box)
            error = "config file: box: " + error;
        return box;
    }
    // Without search_tcp, host and port stay empty, so the search has no TCP stage; an unset
    // serialPorts stays unset, which means the system's ports.
    BoxConnection search;
    search.kind = BoxConnection::Kind::Search;
    if (config.searchTcp) {
        search.host = config.searchTcp->host;
        search.port = config.searchTcp->port;
    }
    search.searchPorts = config.serialPorts;
    return search;
}

// Has the Environment signature, so it can be passed wherever a lookup is wanted.
const char* SystemEnvironment(const char* name) {
    return std::getenv(name);
}

} // namespace kdsp::cli
