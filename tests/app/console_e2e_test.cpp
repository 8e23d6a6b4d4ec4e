// The whole console against its demo box on loopback: the automatic search
// reaches the box over TCP, the download fills the controls, an edit reaches
// the box, and a box that falls silent is reported lost.
#include "app/console_app.h"
#include "app/controls/inputs.h"
#include "app/controls/labels.h"
#include "app/window/main_window.h"
#include "demo_console.h"
#include "link/empty_hid_service.h"
#include "sim/qt/sim_server.h"
#include "tests/e2e/flooding_peer.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kdsp::test {
namespace {

TEST(ConsoleEndToEnd, DemoDownloadsEditsAndNoticesALostBox) {
    DemoConsole demo;
    ConsoleApp& app = demo.app;
    VirtualLinkTime& time = demo.time;
    ScriptedPrompter& prompter = demo.prompter;
    ASSERT_NE(app.demoBox(), nullptr);
    BoxSimulator& box = app.demoBox()->box();
    app.show();

    MainWindow& window = app.window();
    ASSERT_TRUE(time.runUntil([&] { return app.engine().transferRunning(); }, 60000));
    // Nothing can be edited while the download runs: it would be overwritten.
    EXPECT_FALSE(window.control<QWidget>("settingsPages")->isEnabled());
    EXPECT_FALSE(window.control<QWidget>("graphFrame")->isEnabled());
    ASSERT_TRUE(time.runUntil([&] { return app.engine().online(); }, 60000))
        << "no link to the demo box";
    EXPECT_TRUE(window.control<QWidget>("settingsPages")->isEnabled());
    EXPECT_EQ(window.control<PlainLabel>("linkStatusLabel")->text(), "设备已连接");
    EXPECT_EQ(window.control<TrackBar>("music.pitch")->value(), box.store().value(PageMusic, 3));
    EXPECT_EQ(window.control<Edit>("music.eq.1.gain")->text(), "6.0dB") << "the box's band 1 gain";
    EXPECT_EQ(window.control<StatusPane>("system.volume.music.readout")->text(), "60");

    window.control<TrackBar>("music.pitch")->setValue(9);
    EXPECT_TRUE(time.runUntil([&] { return box.store().value(PageMusic, 3) == 9; }, 5000))
        << "the edit never reached the box";

    box.faults().setSilent(true);
    EXPECT_TRUE(time.runUntil([&] { return !prompter.messages.empty(); }, 10000));
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"已断开连接!"});
    EXPECT_EQ(window.control<PlainLabel>("linkStatusLabel")->text(), "设备未连接");
}

// What a real console linked over TCP to a box on loopback needs: no
// serial ports or USB device to search, a folder and settings of its own.
struct LoopbackConsoleParts {
    explicit LoopbackConsoleParts(int port) {
        options.tcpHost = QStringLiteral("127.0.0.1");
        options.tcpPort = QString::number(port);
    }
    ConsoleSeams seams() {
        ConsoleSeams seams;
        seams.prompter = &prompter;
        seams.presetBase = PathFromUtf8(folder.path().toStdString());
        seams.settings = &settings;
        seams.serialPorts = QStringList{};
        seams.hid = std::make_unique<EmptyHidService>();
        return seams;
    }

    ScriptedPrompter prompter;
    QTemporaryDir folder;
    QSettings settings{folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    AppOptions options;
};

// A peer that answers the connection with an endless stream of frame
// starts: the console gives it up as it would a silent box.
TEST(ConsoleEndToEnd, AFloodingPeerIsGivenUpOn) {
    const std::vector<std::uint8_t> floods[] = {{0xF5}, {0xF5, 0xC0, 0xFE, 0xB0}};
    for (const auto& pattern : floods) {
        SCOPED_TRACE(pattern.size());
        FloodingPeer peer(pattern);
        LoopbackConsoleParts parts(peer.port());
        ScriptedPrompter& prompter = parts.prompter;
        ConsoleApp app(parts.options, parts.seams());
        app.show();
        // Real time here: the flood arrives as fast as the loop can take it,
        // and the link's clocks must still run between the reads.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !prompter.messages.empty(); }, 30000))
            << "still linking after 30 s";
        EXPECT_EQ(prompter.messages, std::vector<std::string>{"连接失败!"});
        EXPECT_FALSE(app.engine().online());
        EXPECT_EQ(app.window().control<PlainLabel>("linkStatusLabel")->text(), "设备未连接");
    }
}

// A sound input whose closing runs the event loop, as the platform's does.
class EventfulInput : public audio::WaveInput {
public:
    bool open(const audio::WaveFormat&, audio::WaveSink&, std::string&) override { return true; }
    bool start(std::string&) override { return true; }
    void stop() override { QTest::qWait(300); }
    void close() override { QTest::qWait(300); }
};

// The console closed while linked and recording: the link's timers may
// still fire while the input closes, after the link engine has gone.
TEST(ConsoleEndToEnd, ClosesWhileLinkedAndRecording) {
    SimServer box;
    ASSERT_TRUE(box.listen(QHostAddress::LocalHost));
    LoopbackConsoleParts parts(box.tcpPort());
    ConsoleSeams seams = parts.seams();
    seams.audioInput = std::make_unique<EventfulInput>();
    auto app = std::make_unique<ConsoleApp>(parts.options, std::move(seams));
    app->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->engine().online(); }, 60000));
    app.reset();
}

} // namespace
} // namespace kdsp::test
