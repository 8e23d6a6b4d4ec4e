/*
 * Checks ParseHostsFile, which reads a list of boxes one per line as NAME ADDRESS, and
 * ParseBoxAddress, which reads a single address word. Refusals name the offending line. Names must
 * be unique regardless of case and fit in MaxBoxNameLength, and no address may appear twice.
 */
#include "cli/fleet_hosts.h"

#include <gtest/gtest.h>

namespace kdsp::cli {
namespace {

TEST(FleetHosts, ListsBoxesSkippingBlanksAndComments) {
    std::string error;
    // The input covers leading marker bytes, a '#' comment with no space before it, blank lines,
    // tab separators, a CRLF ending, and a bracketed IPv6 address.
    const auto hosts = ParseHostsFile("\xEF\xBB\xBFroom-1 127.0.0.1:8899 # by the stage\n\n"
                                      "# venue\n  room.2\t[::1]:9000  \r\n"
                                      "bar serial:/dev/pts/7#upstairs\n",
                                      error);
    ASSERT_TRUE(hosts) << error;
    ASSERT_EQ(hosts->size(), 3u);
    EXPECT_EQ((*hosts)[0].name, "room-1");
    EXPECT_EQ((*hosts)[0].connection.host, "127.0.0.1");
    EXPECT_EQ((*hosts)[0].connection.port, "8899");
    // The brackets around the IPv6 address are stripped from the host.
    EXPECT_EQ((*hosts)[1].connection.host, "::1");
    EXPECT_EQ((*hosts)[2].connection.kind, BoxConnection::Kind::Serial);
    EXPECT_EQ((*hosts)[2].connection.device, "/dev/pts/7");
}

TEST(FleetHosts, RefusesBadLinesByNumber) {
    // At 300 characters the name is past the limit, and the message shows only its first 20
    // characters followed by an ellipsis.
    const std::string longName(300, 'r');
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"room1\n", "line 1: expected NAME HOST:PORT"},
        {"room1 h:1 extra\n", "line 1: expected NAME HOST:PORT"},
        {"\nroom1 127.0.0.1\n", "line 2: '127.0.0.1' is not HOST:PORT with a port 1..65535"},
        {"room1 127.0.0.1:0\n", "line 1: '127.0.0.1:0' is not HOST:PORT"},
        {"../up 127.0.0.1:1\n", "line 1: '../up' is not a box name"},
        {".hidden 127.0.0.1:1\n", "line 1: '.hidden' is not a box name"},
        {"a 127.0.0.1:1\na 127.0.0.1:2\n", "line 2: the name 'a' is taken by line 1"},
        // Their backups would overwrite each other on a FAT stick.
        {"Room1 127.0.0.1:1\nroom1 127.0.0.1:2\n", "line 2: the name 'room1' is taken by line 1"},
        // Two links to one box.
        {"a 127.0.0.1:1\nb tcp:127.0.0.1:1\n",
         "line 2: 'tcp:127.0.0.1:1' is already box 'a' (line 1)"},
        {"a LOCALHOST:1\nb localhost:1\n", "line 2: 'localhost:1' is already box 'a'"},
        {"a serial:/dev/pts/3\n\nb serial:/dev/pts/3\n", "line 3: 'serial:/dev/pts/3' is already"},
        // Refused before any download, not when its backup is written.
        {longName + " 127.0.0.1:1\n",
         "line 1: the name 'rrrrrrrrrrrrrrrrrrrr...' is longer than 64"},
        {"# nothing\n", "no boxes listed"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseHostsFile(c.text, error)) << c.text;
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

TEST(FleetHosts, TakesTheLongestName) {
    std::string error;
    // A name exactly MaxBoxNameLength long is still accepted, so the limit is inclusive.
    const std::string name(MaxBoxNameLength, 'r');
    const auto hosts = ParseHostsFile(name + " 127.0.0.1:1\n", error);
    ASSERT_TRUE(hosts) << error;
    EXPECT_EQ((*hosts)[0].name, name);
}

TEST(BoxAddress, NamesABoxInOneWord) {
    EXPECT_EQ(ParseBoxAddress("usb")->kind, BoxConnection::Kind::Usb);
    EXPECT_EQ(ParseBoxAddress("serial:/dev/pts/3")->device, "/dev/pts/3");
    EXPECT_EQ(ParseBoxAddress("tcp:127.0.0.1:8899")->port, "8899");
    // Each of these words is refused: a tcp address without a port, one without a host, serial
    // without a device, "USB" in capitals, and a word that is not an address.
    for (const char* bad : {"tcp:127.0.0.1", "tcp::80", "serial:", "USB", "room.Nddt"})
        EXPECT_FALSE(ParseBoxAddress(bad)) << bad;
}

} // namespace
} // namespace kdsp::cli
