#include "cli/fleet_hosts.h"

#include <gtest/gtest.h>

namespace kdsp::cli {
namespace {

TEST(FleetHosts, ListsBoxesSkippingBlanksAndComments) {
    std::string error;
    const auto hosts = ParseHostsFile("# venue\n\nroom-1 127.0.0.1:8899\n  room.2\t[::1]:9000  \n"
                                      "bar serial:/dev/pts/7\n",
                                      error);
    ASSERT_TRUE(hosts) << error;
    ASSERT_EQ(hosts->size(), 3u);
    EXPECT_EQ((*hosts)[0].name, "room-1");
    EXPECT_EQ((*hosts)[0].connection.host, "127.0.0.1");
    EXPECT_EQ((*hosts)[0].connection.port, "8899");
    EXPECT_EQ((*hosts)[1].connection.host, "::1");
    EXPECT_EQ((*hosts)[2].connection.kind, BoxConnection::Kind::Serial);
    EXPECT_EQ((*hosts)[2].connection.device, "/dev/pts/7");
}

TEST(FleetHosts, RefusesBadLinesByNumber) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"room1\n", "line 1: expected NAME HOST:PORT"},
        {"room1 h:1 extra\n", "line 1: expected NAME HOST:PORT"},
        {"\nroom1 127.0.0.1\n", "line 2: '127.0.0.1' is not HOST:PORT with a port 1..65535"},
        {"room1 127.0.0.1:0\n", "line 1: '127.0.0.1:0' is not HOST:PORT"},
        {"../up 127.0.0.1:1\n", "line 1: '../up' is not a box name"},
        {".hidden 127.0.0.1:1\n", "line 1: '.hidden' is not a box name"},
        {"a 127.0.0.1:1\na 127.0.0.1:2\n", "line 2: the name 'a' is taken by an earlier line"},
        {"# nothing\n", "no boxes listed"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseHostsFile(c.text, error)) << c.text;
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

TEST(BoxAddress, NamesABoxInOneWord) {
    EXPECT_EQ(ParseBoxAddress("usb")->kind, BoxConnection::Kind::Usb);
    EXPECT_EQ(ParseBoxAddress("serial:/dev/pts/3")->device, "/dev/pts/3");
    EXPECT_EQ(ParseBoxAddress("tcp:127.0.0.1:8899")->port, "8899");
    for (const char* bad : {"tcp:127.0.0.1", "tcp::80", "serial:", "USB", "room.Nddt"})
        EXPECT_FALSE(ParseBoxAddress(bad)) << bad;
}

} // namespace
} // namespace kdsp::cli
