// A search narrowed to one transport and run at once, and a link-up
// download of chosen pages: what a tool that knows where the box is uses.
#include "engine_rig.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kdsp {
namespace {

using test::Describe;
using test::Rig;

bool contains(const std::vector<std::string>& lines, std::string_view part) {
    return std::ranges::any_of(
        lines, [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

struct OnlyCase {
    const char* name;
    LinkEngine::SearchOptions options;
    std::vector<std::string> ports;
    bool usbBox;
    // What the connect command itself sent, before any tick.
    std::string atConnect;
    // Ticks until the search fails, the last one included.
    int ticksToFail;
};

// Nothing answers anywhere; only the named transport is tried, and its
// stage failing ends the search.
const OnlyCase OnlyCases[] = {
    {"serial alone", {false, true, false, true}, {"COM1"}, true, "open COM1, COM1 connect", 2},
    {"TCP alone", {false, false, true, true}, {"COM1"}, true, "tcp start 127.0.0.1:8899", 2},
    {"USB alone", {true, false, false, true}, {"COM1"}, true, "usb connect", 9},
    {"USB alone without a box: fails at once", {true, false, false, true}, {"COM1"}, false, "", 0},
    {"USB and serial without TCP",
     {true, true, false, true},
     {"COM1"},
     false,
     "open COM1, COM1 connect",
     2},
};

TEST(SearchOptions, OnlyTheNamedTransportIsTriedAndAtOnce) {
    for (const OnlyCase& c : OnlyCases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.listPorts(c.ports, {});
        if (c.usbBox) {
            BoxSimulator& box = rig.addBox(Transport::Usb);
            box.faults().setSilent(true);
            rig.hid.devices.push_back({test::BoxDevice("usb"), &box});
        }
        rig.engine.setSearchOptions(c.options);
        rig.trace.clear();
        rig.engine.hidDevicesChanged();
        std::string atConnect;
        for (const std::string& event : rig.trace)
            if (!event.starts_with("status") && !event.starts_with("prompt") &&
                event != "tcp close")
                atConnect += (atConnect.empty() ? "" : ", ") + event;
        EXPECT_EQ(atConnect, c.atConnect);

        const auto ticks = rig.traceTicks(c.ticksToFail, [&] { rig.engine.searchTick(); });
        EXPECT_FALSE(rig.engine.timerRunning(LinkTimer::Search));
        EXPECT_EQ(rig.host.prompts, std::vector<std::string>{"连接失败!/Off Line!"});
        EXPECT_EQ(contains(ticks, "tcp start"), false);
        EXPECT_EQ(contains(ticks, "usb connect"), c.options.usb && c.usbBox);
        EXPECT_TRUE(rig.host.history.empty()) << rig.host.history.front();
    }
}

// The answer starts the download at once, not on the next search tick.
TEST(SearchOptions, AtOnceLinksOnTheAnswer) {
    Rig rig;
    rig.boxOn(Transport::Serial);
    rig.engine.setSearchOptions({false, true, false, true});
    rig.engine.pressLinkButton();
    rig.pump();
    EXPECT_EQ(rig.host.status, "Linking...");
    EXPECT_TRUE(rig.engine.timerRunning(LinkTimer::Transfer));
}

// The chosen pages are read, in page order, and nothing else; the volume
// page ends the pages, where a partial download stops short.
TEST(SearchOptions, TheLinkUpDownloadReadsOnlyTheChosenPages) {
    struct Case {
        std::vector<int> pages;
        std::vector<std::string> reads;
    };
    const Case cases[] = {
        {{3, 0}, {"read page 0 from 0", "read page 3 from 0"}},
        {{PageVolume, 3}, {"read page 3 from 0", "read page 25 from 0"}},
        {{PageVolume}, {"read page 25 from 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reads.back());
        Rig rig;
        BoxSimulator& box = rig.boxOn(Transport::Tcp);
        box.store().setValue(3, 17, 140);
        box.store().setValue(PageVolume, 0, 61);
        rig.engine.setLinkUpPages(c.pages);
        rig.searchUntilLinking();
        rig.runTransfer();
        ASSERT_TRUE(rig.engine.online());
        std::vector<std::string> reads;
        for (const Bytes& frame : box.receivedFrames())
            if (Describe(frame).starts_with("read") ||
                Describe(frame).find("name") != std::string::npos)
                reads.push_back(Describe(frame));
        EXPECT_EQ(reads, c.reads);
        const auto chosen = [&](int page) {
            return std::ranges::find(c.pages, page) != c.pages.end();
        };
        EXPECT_EQ(rig.store.value(3, 17) == 140, chosen(3));
        EXPECT_EQ(rig.store.value(PageVolume, 0) == 61, chosen(PageVolume));
    }
}

// A recall after a narrowed link-up reloads everything.
TEST(SearchOptions, ARecallAfterANarrowedLinkUpReadsEverything) {
    Rig rig;
    BoxSimulator& box = rig.boxOn(Transport::Tcp);
    rig.engine.setLinkUpPages(std::vector<int>{3, 0});
    rig.searchUntilLinking();
    rig.runTransfer();
    ASSERT_TRUE(rig.engine.online());

    rig.engine.sendParameter(command::SystemModeRecall, 2);
    rig.pump();
    rig.pacingTicks(2);
    rig.runTransfer();
    ASSERT_TRUE(rig.engine.online());
    EXPECT_TRUE(contains(Describe(box.receivedFrames()), "read page 25 from 0"));
    EXPECT_TRUE(contains(Describe(box.receivedFrames()), "hint name 15"));
}

// The command page stands for the information reads, never the names.
TEST(SearchOptions, TheCommandPageIsTheInformationReads) {
    Rig rig;
    BoxSimulator& box = rig.boxOn(Transport::Tcp);
    rig.engine.setLinkUpPages(std::vector<int>{PageSystem});
    rig.searchUntilLinking();
    rig.runTransfer();
    ASSERT_TRUE(rig.engine.online());
    std::vector<std::string> reads;
    for (const Bytes& frame : box.receivedFrames())
        if (Describe(frame) != "connect")
            reads.push_back(Describe(frame));
    EXPECT_EQ(reads, (std::vector<std::string>{"read 1E01", "read 1E02", "read 1E03", "read 1E04",
                                               "read 1E05", "read 1E15", "read 1E21", "read 1E22",
                                               "read 1E14"}));
}

TEST(SearchOptions, NoPagesGoesOnlineWithoutReading) {
    Rig rig;
    BoxSimulator& box = rig.boxOn(Transport::Tcp);
    rig.engine.setLinkUpPages(std::vector<int>{});
    rig.searchUntilLinking();
    EXPECT_EQ(rig.runTransfer(), 1);
    EXPECT_TRUE(rig.engine.online());
    EXPECT_EQ(Describe(box.receivedFrames()), std::vector<std::string>{"connect"});
}

} // namespace
} // namespace kdsp
