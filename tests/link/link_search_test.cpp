/*
 * Tests the engine's search for a box and the end of a link, driven through Rig, which stands in
 * for the HID, serial and TCP transports, the host window and the boxes. The search takes one step
 * per tick: USB first, then each listed serial port, then TCP, and each tick's visible actions are
 * traced as one line. A found box starts the first download on a transfer timer whose interval
 * depends on the transport, while a failed search leaves the console idle with a prompt. Further
 * tests cover TCP port parsing, the link button, closing the window, hang-ups, and clearing
 * half-received frames when a link restarts.
 */
#include "engine_rig.h"
#include "hex.h"
#include "link/link_state_texts.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace kdsp {
namespace {

using test::Describe;
using test::Rig;

// Builds count copies of one trace line, used here for nine identical USB ticks.
std::vector<std::string> repeated(int count, const std::string& line) {
    return std::vector<std::string>(static_cast<std::size_t>(count), line);
}

// Takes the first list by value, appends the second and returns the result.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The single trace line of a failed search: off line status, the TCP connection closed, and the
// failure prompt.
const std::string TcpFailed = "status Off Line, tcp close, prompt 连接失败!/Off Line!";

// None lists no USB device; Silent lists one whose box never replies; Answering lists one whose
// box replies.
enum class Usb { None, Silent, Answering };

struct SearchCase {
    const char* name;
    Usb usb;
    std::vector<std::string> ports;
    std::string answeringPort; // "" for none
    bool tcpAnswers;
    std::string tcpPort;
    // An empty string stands for a tick that did nothing visible, a wait between stages.
    std::vector<std::string> ticks; // what each search tick did
    // 50 for a box found on USB or serial, 160 for one found on TCP.
    int transferInterval;           // 0 when the search fails
};

// A silent USB box gets nine connect requests and one empty tick before serial starts. TCP fails
// on its third tick when it is the first stage, or on its fourth after the serial stage's empty
// tick. A bad port text fails the search on its first tick without starting TCP.
const SearchCase SearchCases[] = {
    {"USB box silent: nine requests a second apart, then the serial port",
     Usb::Silent,
     {"COM3"},
     "COM3",
     false,
     "8899",
     joined(repeated(9, "usb connect"),
            {"", "open COM3, COM3 connect", "status Linking..., COM3 read page 0 from 0"}),
     50},
    {"USB box answering",
     Usb::Answering,
     {"COM3"},
     "",
     false,
     "8899",
     {"usb connect", "status Linking..., usb read page 0 from 0"},
     50},
    // An unreachable host never connects, so no request is sent into the void.
    {"no USB box and no serial port: TCP first, failing on its third tick",
     Usb::None,
     {},
     "",
     false,
     "8899",
     {"tcp start 127.0.0.1:8899", "", TcpFailed},
     0},
    {"two silent serial ports one tick apart, an empty tick, then TCP failing on its fourth",
     Usb::None,
     {"COM1", "COM2"},
     "",
     false,
     "8899",
     {"open COM1, COM1 connect", "open COM2, COM2 connect", "", "tcp start 127.0.0.1:8899", "", "",
      TcpFailed},
     0},
    {"the box on the second serial port",
     Usb::None,
     {"COM1", "COM2"},
     "COM2",
     false,
     "8899",
     {"open COM1, COM1 connect", "open COM2, COM2 connect",
      "status Linking..., COM2 read page 0 from 0"},
     50},
    {"the box on TCP after a silent serial port",
     Usb::None,
     {"COM1"},
     "",
     true,
     "8899",
     {"open COM1, COM1 connect", "", "tcp start 127.0.0.1:8899, tcp connect",
      "status Linking..., tcp read page 0 from 0"},
     160},
    {"a TCP port text that is not a number skips the TCP stage",
     Usb::None,
     {},
     "",
     true,
     "88 99",
     {"history TCP port \"88 99\" is not a whole number 1..65535: TCP skipped, " + TcpFailed},
     0},
};

// Only the case's answering serial port gets a box; any other listed port stays silent.
TEST(LinkSearch, TriesUsbThenEachSerialPortThenTcp) {
    for (const SearchCase& c : SearchCases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        if (c.usb != Usb::None) {
            BoxSimulator& box = rig.addBox(Transport::Usb);
            box.faults().setSilent(c.usb == Usb::Silent);
            rig.hid.devices.push_back({test::BoxDevice("usb"), &box});
        }
        std::map<std::string, BoxSimulator*> attached;
        if (!c.answeringPort.empty())
            attached[c.answeringPort] = &rig.addBox(Transport::Serial);
        rig.listPorts(c.ports, attached);
        if (c.tcpAnswers)
            rig.tcp.box = &rig.addBox(Transport::Tcp);
        rig.host.endpoint.port = c.tcpPort;

        // Before any tick, the search timer already runs and the status reads "Search...".
        rig.engine.hidDevicesChanged(); // the first scan starts the search
        EXPECT_TRUE(rig.engine.timerRunning(LinkTimer::Search));
        EXPECT_EQ(rig.host.status, "Search...");

        // Runs exactly as many ticks as the case lists, so the checks below prove the search
        // stopped on its last listed tick.
        const auto ticks =
            rig.traceTicks(static_cast<int>(c.ticks.size()), [&] { rig.engine.searchTick(); });
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_FALSE(rig.engine.timerRunning(LinkTimer::Search));
        // The transfer timer runs only when a box was found, and only then is its interval
        // checked.
        EXPECT_EQ(rig.engine.timerRunning(LinkTimer::Transfer), c.transferInterval != 0);
        if (c.transferInterval != 0)
            EXPECT_EQ(rig.host.intervals[LinkTimer::Transfer], c.transferInterval);
        else
            EXPECT_EQ(rig.host.activity, LinkActivity::Idle);
    }
}

// A connection that takes its time: each request of the stage waits for
// it, and the stage that follows the serial ports starts it only once.
TEST(LinkSearch, TcpRequestsWaitForTheConnection) {
    // TCP starts on the first tick when no serial port is listed, and on the third after COM1 and
    // an empty tick, as in the table above.
    for (const bool afterSerial : {false, true}) {
        SCOPED_TRACE(afterSerial ? "after a silent serial port" : "TCP first");
        Rig rig;
        BoxSimulator& box = rig.addBox(Transport::Tcp);
        rig.tcp.box = &box;
        rig.tcp.connectsLater = true;
        rig.listPorts(afterSerial ? std::vector<std::string>{"COM1"} : std::vector<std::string>{},
                      {});
        rig.engine.hidDevicesChanged();
        for (int i = 0; i < (afterSerial ? 3 : 1); ++i)
            rig.searchTicks(1);
        // Only one connection was started, and nothing reached the box while it was still pending.
        EXPECT_EQ(rig.tcp.starts.size(), 1u);
        EXPECT_TRUE(box.receivedFrames().empty());

        rig.tcp.connected = true;
        // Once connected, the connect request held back for the connection goes out.
        rig.engine.tcpConnected();
        rig.pump();
        EXPECT_EQ(Describe(box.receivedFrames()), std::vector<std::string>{"connect"});
        // Another tick neither starts a second connection nor stops the link; the box's answer
        // moves it to "Linking...".
        rig.searchTicks(1);
        EXPECT_EQ(rig.tcp.starts.size(), 1u);
        EXPECT_EQ(rig.host.status, "Linking...");
    }
}

// Spaces around the digits are accepted; a sign, a fraction, trailing letters, 0, 65536 and an
// empty text are all refused.
TEST(LinkSearch, TcpPortMustBeAWholeNumberUpTo65535) {
    struct Case {
        const char* text;
        const char* started; // "" when nothing was started
    };
    const Case cases[] = {
        {"8899", "127.0.0.1:8899"},
        {" 8899 ", "127.0.0.1:8899"},
        {"1", "127.0.0.1:1"},
        {"65535", "127.0.0.1:65535"},
        {"0", ""},
        {"65536", ""},
        {"-1", ""},
        {"+80", ""},
        {"80a", ""},
        {"8.5", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Rig rig;
        rig.host.endpoint.port = c.text;
        const bool started = rig.engine.startTcpConnection();
        // A started connection always matches a non-empty expected endpoint, and a refused text
        // leaves exactly one history line.
        EXPECT_EQ(started, *c.started != '\0');
        EXPECT_EQ(rig.tcp.starts,
                  started ? std::vector<std::string>{c.started} : std::vector<std::string>{});
        EXPECT_EQ(rig.host.history.size(), started ? 0u : 1u);
    }
}

// After two ticks the search has tried both ports; the button sends it back to the first.
TEST(LinkSearch, LinkButtonDuringASearchStartsItAgain) {
    Rig rig;
    rig.listPorts({"COM1", "COM2"}, {});
    rig.engine.hidDevicesChanged();
    rig.searchTicks(2); // COM1, COM2
    rig.engine.pressLinkButton();
    EXPECT_EQ(rig.traceTicks(1, [&] { rig.engine.searchTick(); }),
              std::vector<std::string>{"open COM1, COM1 connect"});
}

// A user who retries expects the ports to be tried again, even though the
// failed search left the list without a selection.
TEST(LinkSearch, RetryAfterAFailedSearchTriesTheSerialPortsAgain) {
    // Six ticks: COM1, an empty tick, three TCP ticks, then the failure with its single prompt.
    Rig rig;
    rig.listPorts({"COM1"}, {});
    rig.engine.hidDevicesChanged();
    rig.searchTicks(6); // COM1, empty, three TCP ticks, failure
    ASSERT_EQ(rig.host.prompts, std::vector<std::string>{"连接失败!/Off Line!"});
    ASSERT_EQ(rig.engine.selectedSerialPort(), -1);

    rig.engine.pressLinkButton();
    EXPECT_EQ(rig.traceTicks(1, [&] { rig.engine.searchTick(); }),
              std::vector<std::string>{"open COM1, COM1 connect"});
}

// Signing off sends one disconnect frame and stops all three timers, but the serial port stays
// open for the next search.
TEST(LinkSearch, LinkButtonWhileOnlineDisconnects) {
    Rig rig;
    BoxSimulator& box = rig.boxOn(Transport::Serial);
    rig.linkUp();
    ASSERT_TRUE(rig.engine.online());
    box.clearReceivedFrames();

    rig.engine.pressLinkButton();

    EXPECT_FALSE(rig.engine.online());
    EXPECT_EQ(test::Describe(box.receivedFrames()), std::vector<std::string>{"disconnect"});
    for (LinkTimer timer : {LinkTimer::Search, LinkTimer::Transfer, LinkTimer::Pacing})
        EXPECT_FALSE(rig.engine.timerRunning(timer));
    EXPECT_EQ(rig.host.status, "Off Line");
    EXPECT_EQ(rig.host.activity, LinkActivity::Idle);
    EXPECT_FALSE(rig.host.dialogVisible);
    EXPECT_TRUE(rig.serial.isOpen()); // the port stays open for the next search
}

// The disconnect frame is sent only when online; off line, nothing reaches the box.
TEST(LinkSearch, ClosingTheWindowSignsOffOnlyWhenOnline) {
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online);
        Rig rig;
        BoxSimulator& box = rig.boxOn(Transport::Serial);
        if (online)
            rig.linkUp();
        box.clearReceivedFrames();
        rig.engine.windowClosing();
        EXPECT_EQ(test::Describe(box.receivedFrames()),
                  online ? std::vector<std::string>{"disconnect"} : std::vector<std::string>{});
        EXPECT_FALSE(rig.engine.online());
    }
}

struct HangUpCase {
    const char* name;
    Transport transport;
    std::function<void(Rig&)> reach; // brings the link to the moment of the hang-up
    std::vector<std::string> prompts;
};

// Links up through the rig's full search and download, then checks the link is online.
void ReachOnline(Rig& rig) {
    rig.linkUp();
    ASSERT_TRUE(rig.engine.online());
}

// The prompt for a link lost once online; the failed prompt is for a hang-up during the first
// download.
const std::string LostPrompt = "已断开连接!/Off Line!";
const std::string FailedPrompt = "连接失败!/Off Line!";

// With the box silent, the first write goes out and waits for its confirmation while the second
// waits behind it, so the prompt counts one change that never reached the box and one not
// confirmed. A store waiting for confirmation reports its failure before the loss.
const HangUpCase HangUpCases[] = {
    {"serial, first download",
     Transport::Serial,
     [](Rig& rig) {
         rig.searchUntilLinking();
         // One transfer tick puts the first download under way before the hang-up.
         rig.engine.transferTick();
     },
     {FailedPrompt}},
    {"TCP, first download",
     Transport::Tcp,
     [](Rig& rig) {
         rig.searchUntilLinking();
         rig.engine.transferTick();
     },
     {FailedPrompt}},
    {"serial, online", Transport::Serial, ReachOnline, {LostPrompt}},
    {"TCP, online", Transport::Tcp, ReachOnline, {LostPrompt}},
    {"TCP, a write unanswered",
     Transport::Tcp,
     [](Rig& rig) {
         ReachOnline(rig);
         rig.tcp.box->faults().setSilent(true);
         rig.engine.sendParameter(makeTag(PageMusic, 12), 5);
         rig.engine.sendParameter(makeTag(PageMusic, 13), 6);
     },
     {"已断开连接! 1个修改未送达设备。 1个修改未确认。/Off Line! 1 change did not reach the box. "
      "1 change not confirmed."}},
    {"serial, reload after a recall",
     Transport::Serial,
     [](Rig& rig) {
         ReachOnline(rig);
         // Entering Loading puts the link into the reload that follows a recall.
         rig.engine.enterState(LinkState::Loading);
     },
     {LostPrompt}},
    {"serial, waiting for a store to be confirmed",
     Transport::Serial,
     [](Rig& rig) {
         ReachOnline(rig);
         rig.serial.boxes["COM3"]->faults().setSilent(true);
         // The mode index, a zero byte and the name make up the store text; the silent box leaves
         // it unconfirmed.
         rig.engine.sendConfirmedCommand(command::SystemModeStore, std::string("\4\0Party", 7),
                                         LinkState::SystemModeStored);
         rig.engine.awaitAcknowledgement();
     },
     {"保存失败!/Save failed!", LostPrompt}},
};

// The other end goes away: the link is lost at once, not after its
// time-outs, the port is closed and nothing more is sent; the console can
// link again.
TEST(LinkSearch, AHangUpEndsTheLinkAtOnce) {
    for (const HangUpCase& c : HangUpCases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.boxOn(c.transport);
        c.reach(rig);
        // No prompt yet, so every prompt checked below comes from the hang-up itself.
        ASSERT_TRUE(rig.host.prompts.empty());
        if (c.transport == Transport::Serial)
            rig.serial.hangUp();
        else
            rig.tcp.hangUp();

        EXPECT_EQ(rig.host.prompts, c.prompts);
        EXPECT_FALSE(rig.engine.online());
        EXPECT_EQ(rig.host.status, "Off Line");
        EXPECT_EQ(rig.host.activity, LinkActivity::Idle);
        for (const LinkTimer timer : {LinkTimer::Search, LinkTimer::Transfer, LinkTimer::Pacing})
            EXPECT_FALSE(rig.engine.timerRunning(timer));
        // Both transports end closed whichever one hung up.
        EXPECT_FALSE(rig.serial.isOpen());
        EXPECT_FALSE(rig.tcp.isConnected());
        // The user links again and the box, back, answers.
        rig.boxes.front()->faults().clear();
        // After the faults are cleared, a new press of the button must link again from scratch.
        rig.engine.pressLinkButton();
        rig.searchUntilLinking();
        rig.runTransfer();
        EXPECT_TRUE(rig.engine.online());
    }
}

TEST(LinkSearch, AHangUpDuringTheSearchOnlyMovesItOn) {
    Rig rig;
    // COM1 is listed with no box; COM2 gets the box below.
    rig.listPorts({"COM1", "COM2"}, {{"COM1", nullptr}});
    BoxSimulator& box = rig.addBox(Transport::Serial);
    rig.serial.boxes["COM2"] = &box;
    rig.engine.hidDevicesChanged();
    rig.searchTicks(1);
    ASSERT_EQ(rig.serial.openName, "COM1");
    // A hang-up on a port being tried gives no prompt and leaves the search running, so it goes on
    // to COM2.
    rig.serial.hangUp();
    EXPECT_TRUE(rig.host.prompts.empty());
    EXPECT_TRUE(rig.engine.timerRunning(LinkTimer::Search));
    rig.searchUntilLinking();
    rig.runTransfer();
    EXPECT_TRUE(rig.engine.online());
}

// The search has chosen serial, so an ack arriving on TCP is ignored.
TEST(LinkSearch, TcpBytesCountOnlyWhileTheTransportIsTcp) {
    Rig rig;
    rig.listPorts({"COM1"}, {});
    rig.engine.hidDevicesChanged();
    ASSERT_EQ(rig.engine.transport(), Transport::Serial);

    rig.engine.tcpReceived(test::hex("EE BB"));
    EXPECT_FALSE(rig.engine.answered());
    // An ack split over two serial reads is still put together and counted.
    rig.engine.serialReceived(test::hex("EE"));
    rig.engine.serialReceived(test::hex("BB"));
    EXPECT_TRUE(rig.engine.answered());
}

// A half frame left in a framer from before (a box unplugged mid-reply, line
// noise) announces a long body that would swallow the next answer. A
// connect starts the serial framer clean, a new TCP connection the TCP one.
TEST(LinkSearch, ARestartedLinkForgetsAHalfFrameLeftFromBefore) {
    const Bytes staleHeader = test::hex("F5 C0 F0 B0"); // 239 body bytes to come
    const Bytes answer = test::hex("EE BB");
    struct Case {
        const char* name;
        bool tcp;
    } cases[] = {{"link button, serial", false}, {"new TCP connection", true}};
    for (const Case& c : cases) {
        Rig rig;
        if (!c.tcp)
            rig.listPorts({"COM1"}, {});
        rig.engine.hidDevicesChanged();
        ASSERT_EQ(rig.engine.transport(), c.tcp ? Transport::Tcp : Transport::Serial) << c.name;
        const auto receive = [&](const Bytes& bytes) {
            if (c.tcp)
                rig.engine.tcpReceived(bytes);
            else
                rig.engine.serialReceived(bytes);
        };
        const auto restart = [&] {
            if (c.tcp)
                rig.engine.startTcpConnection();
            else
                rig.engine.pressLinkButton();
        };

        // Without a restart, the stale header takes the answer into its body and no answer is
        // seen.
        receive(staleHeader);
        receive(answer);
        EXPECT_FALSE(rig.engine.answered()) << c.name << ": the stale header took the answer";

        // Here the restart comes between the stale header and the answer, so the answer is read on
        // its own.
        receive(staleHeader);
        restart();
        receive(answer);
        EXPECT_TRUE(rig.engine.answered()) << c.name;
    }
}

} // namespace
} // namespace kdsp
