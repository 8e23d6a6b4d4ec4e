/*
 * Checks how the command-line tool's box configuration is parsed, chosen, found and reported.
 * ParseBoxConfig reads a config text into a default box name, a search address, serial ports to
 * search, and a table of named boxes. DefaultBox picks one connection from an Environment and a
 * config, and BoxConfigPath and LoadBoxConfig locate and read the file. LinkFailureText turns a
 * failed link into advice, and throughout, an Environment is a lookup from a variable name to its
 * value or null, built here from a map.
 */
#include "cli/box_config.h"
#include "cli/link_failure.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>

namespace kdsp::cli {
namespace {

using Kind = BoxConnection::Kind;

Environment environment(std::map<std::string, std::string> variables) {
    // The map is moved into the lambda, so the returned c_str pointers stay valid for as long as
    // the Environment lives.
    return [variables = std::move(variables)](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

BoxConfig parsed(std::string_view text) {
    std::string error;
    auto config = ParseBoxConfig(text, error);
    // A parse failure is recorded with its message, and an empty BoxConfig is returned so the
    // calling test can go on.
    EXPECT_TRUE(config) << error;
    return config ? *config : BoxConfig{};
}

TEST(BoxConfig, NamesBoxesAndWhereASearchLooks) {
    // The text mixes a comment line, a list, and a quoted table key that contains a space.
    const BoxConfig config = parsed(R"(# the venue
box = "room1"
search_tcp = "192.168.1.21:8899"
serial_ports = ["/dev/pts/3", "/dev/pts/4"]

[boxes]
room1 = "tcp:192.168.1.21:8899"
bar = "serial:/dev/ttyUSB0"
"back room" = "usb"
)");
    EXPECT_EQ(config.box, "room1");
    ASSERT_TRUE(config.searchTcp);
    // search_tcp is split at the colon into host and port.
    EXPECT_EQ(config.searchTcp->port, "8899");
    EXPECT_EQ(config.serialPorts, (std::vector<std::string>{"/dev/pts/3", "/dev/pts/4"}));
    ASSERT_EQ(config.boxes.size(), 3u);
    EXPECT_EQ(config.boxes.at("bar").device, "/dev/ttyUSB0");
    EXPECT_EQ(config.boxes.at("back room").kind, Kind::Usb);
}

TEST(BoxConfig, RefusesWhatItDoesNotKnowByLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"box = 3\n", "line 1: box takes a text in quotes"},
        {"\nsearch_tcp = \"host\"\n", "line 2: search_tcp: 'host' is not HOST:PORT"},
        {"[boxes]\nroom1 = \"192.168.1.21:8899\"\n",
         "line 2: room1: '192.168.1.21:8899' is not tcp:HOST:PORT"},
        {"boxes = \"room1\"\n", "line 1: boxes is a table"},
        {"serial_ports = \"/dev/ttyUSB0\"\n", "line 1: serial_ports takes a list"},
        {"default = \"room1\"\n", "line 1: unknown key 'default'"},
        {"box = \"room1\n", "line 1: "},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseBoxConfig(c.text, error)) << c.text;
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

// KDSP_BOX before the config file's box, before a search; a name from
// [boxes] anywhere an address goes.
TEST(BoxConfig, TheDefaultBox) {
    const BoxConfig config = parsed("box = \"bar\"\nsearch_tcp = \"10.0.0.5:8899\"\n"
                                    "serial_ports = [\"/dev/pts/9\"]\n"
                                    "[boxes]\nbar = \"serial:/dev/ttyUSB0\"\n"
                                    "room1 = \"tcp:127.0.0.1:8899\"\n");
    std::string error;
    // A KDSP_BOX variable holding an address takes precedence over the config's box = "bar".
    const auto fromEnvironment =
        DefaultBox(environment({{"KDSP_BOX", "tcp:127.0.0.1:9000"}}), config, error);
    ASSERT_TRUE(fromEnvironment) << error;
    EXPECT_EQ(fromEnvironment->port, "9000");
    // A KDSP_BOX value that names an entry in [boxes] resolves to that box's address, here room1's
    // port 8899.
    EXPECT_EQ(DefaultBox(environment({{"KDSP_BOX", "room1"}}), config, error)->port, "8899");
    // Without KDSP_BOX, the config's box name "bar" is used, which resolves to its serial device.
    EXPECT_EQ(DefaultBox(environment({}), config, error)->device, "/dev/ttyUSB0");

    // A config with no box falls back to a Search connection, whose host comes from search_tcp and
    // whose searchPorts come from serial_ports.
    const auto search = DefaultBox(environment({}),
                                   parsed("search_tcp = \"10.0.0.5:8899\"\n"
                                          "serial_ports = [\"/dev/pts/9\"]\n"),
                                   error);
    ASSERT_TRUE(search);
    EXPECT_EQ(search->kind, Kind::Search);
    EXPECT_EQ(search->host, "10.0.0.5");
    EXPECT_EQ(search->searchPorts, (std::vector<std::string>{"/dev/pts/9"}));

    EXPECT_FALSE(DefaultBox(environment({{"KDSP_BOX", "kitchen"}}), config, error));
    EXPECT_TRUE(error.starts_with("KDSP_BOX: 'kitchen' is neither a box address")) << error;
}

TEST(BoxConfig, FoundUnderXdgConfigHomeElseHome) {
    // XDG_CONFIG_HOME is preferred when it is set. An empty value falls back to HOME/.config, and
    // with neither variable there is no path at all.
    EXPECT_EQ(BoxConfigPath(environment({{"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}})),
              std::filesystem::path("/x/kdsp/config.toml"));
    EXPECT_EQ(BoxConfigPath(environment({{"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}})),
              std::filesystem::path("/h/.config/kdsp/config.toml"));
    EXPECT_FALSE(BoxConfigPath(environment({})));
}

TEST(BoxConfig, AMissingFileIsAnEmptyConfigAndAFolderIsRefused) {
    // A random suffix keeps concurrent runs apart, and remove_all clears anything left from an
    // earlier run before the directories are made.
    const auto home = std::filesystem::temp_directory_path() /
                      ("kdsp-config-test-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "kdsp");
    const Environment env = environment({{"XDG_CONFIG_HOME", home.string()}});
    std::string error;
    // The kdsp folder exists but config.toml does not, so loading succeeds with no boxes.
    const auto empty = LoadBoxConfig(env, error);
    ASSERT_TRUE(empty) << error;
    EXPECT_TRUE(empty->boxes.empty());

    // Creating a directory named config.toml makes loading fail with the exact message checked
    // below.
    std::filesystem::create_directories(home / "kdsp" / "config.toml");
    EXPECT_FALSE(LoadBoxConfig(env, error));
    EXPECT_EQ(error, (home / "kdsp" / "config.toml").string() + ": is a folder, not a config file");
    std::filesystem::remove_all(home);
}

TEST(LinkFailure, SaysWhatFailedAndWhatToDo) {
    const auto box = [](const char* word) { return *ParseBoxAddress(word); };
    using E = TransportError::Kind;
    // A LinkFailure is built from the box, a TransportError kind with its system message, and two
    // flags. The third field set to true gives the "answered, then fell silent" and "link was
    // lost" texts, and for usb the fourth field separates "no box on USB" from "did not answer".
    const struct {
        LinkFailure failure;
        const char* text;
    } cases[] = {
        {{box("serial:/dev/ttyUSB0"), {E::PermissionDenied, "Permission denied"}},
         "/dev/ttyUSB0: permission denied; add yourself to the dialout group"},
        {{box("serial:/dev/ttyUSB0"), {E::NoSuchDevice, "No such file"}},
         "/dev/ttyUSB0: no such device; check the cable"},
        {{box("serial:/dev/ttyUSB0"), {}}, "no box answered on /dev/ttyUSB0"},
        {{box("tcp:nohost.invalid:8899"), {E::HostNotFound, "Host not found"}},
         "nohost.invalid: host unknown"},
        {{box("tcp:127.0.0.1:1"), {E::ConnectionRefused, "Connection refused"}},
         "127.0.0.1:1: connection refused"},
        {{box("tcp:[::1]:8899"), {}}, "no box answered at [::1]:8899"},
        {{box("usb"), {}, false, false}, "no box on USB"},
        {{box("usb"), {}, false, true},
         "the box on USB did not answer; if its device cannot be "
         "opened, install the udev rule 70-kdsp.rules"},
        {{box("tcp:127.0.0.1:1"), {}, true}, "tcp:127.0.0.1:1: the box answered, then fell silent"},
        {{box("tcp:127.0.0.1:1"), {E::Other, "The remote host closed the connection"}, true},
         "tcp:127.0.0.1:1: the link was lost (The remote host closed the connection)"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(LinkFailureText(c.failure).starts_with(c.text)) << LinkFailureText(c.failure);
}

} // namespace
} // namespace kdsp::cli
