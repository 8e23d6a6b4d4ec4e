/*
 * Checks that a port list starts on its first name, or on -1 when it is empty, and how select
 * treats indices inside and outside the list.
 */
#include "app/link/serial_port_list.h"

#include <gtest/gtest.h>

namespace kdsp {
namespace {

TEST(SerialPortList, ChoosesTheFirstPortAndNoneOutsideTheList) {
    EXPECT_EQ(SerialPortList({}).selected(), -1);

    const struct {
        int asked;
        int chosen;
    } cases[] = {{1, 1}, {0, 0}, {2, -1}, {-1, -1}, {-7, -1}};
    for (const auto& c : cases) {
        // A fresh list for each case, so every asked index is tried from selection 0.
        SerialPortList ports({"/dev/pts/3", "/dev/pts/4"});
        EXPECT_EQ(ports.selected(), 0);
        ports.select(c.asked);
        EXPECT_EQ(ports.selected(), c.chosen) << "asked " << c.asked;
        EXPECT_EQ(ports.names(), (std::vector<std::string>{"/dev/pts/3", "/dev/pts/4"}));
    }
}

} // namespace
} // namespace kdsp
