// The whole console against its demo box on loopback: the automatic search
// reaches the box over TCP, the download fills the controls, an edit reaches
// the box, and a box that falls silent is reported lost.
#include "app/console_app.h"
#include "app/controls/inputs.h"
#include "app/controls/labels.h"
#include "app/feedback/ring_out_dialog.h"
#include "app/window/main_window.h"
#include "demo_console.h"
#include "loopback_console.h"
#include "sim/qt/sim_server.h"
#include "tests/e2e/flooding_peer.h"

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

// A peer that answers the connection with an endless stream of frame
// starts: the console gives it up as it would a silent box.
TEST(ConsoleEndToEnd, AFloodingPeerIsGivenUpOn) {
    const std::vector<std::uint8_t> floods[] = {{0xF5}, {0xF5, 0xC0, 0xFE, 0xB0}};
    for (const auto& pattern : floods) {
        SCOPED_TRACE(pattern.size());
        FloodingPeer peer(pattern);
        LoopbackConsole console(TcpConsoleOptions("127.0.0.1", peer.port()));
        ScriptedPrompter& prompter = console.prompter;
        ConsoleApp& app = console.app;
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
    auto console = std::make_unique<LoopbackConsole>(
        TcpConsoleOptions("127.0.0.1", box.tcpPort()),
        [](ConsoleSeams& seams) { seams.audioInput = std::make_unique<EventfulInput>(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return console->app.engine().online(); }, 60000));
    console.reset();
}

// The demo console, linked, that discards unsaved settings on closing.
struct LinkedDemo {
    explicit LinkedDemo(std::unique_ptr<measure::SoundIo> sound = {})
        : demo(
              {}, [](const UnsavedQuestion&) { return UnsavedAnswer::Discard; }, std::move(sound)) {
        demo.app.show();
        EXPECT_TRUE(demo.time.runUntil([&] { return demo.app.engine().online(); }, 60000));
    }
    ConsoleApp& app() { return demo.app; }
    TrackBar& bar(const char* name) { return *demo.get<TrackBar>(name); }
    Tag storeTag(const char* name) {
        return app().console().model().resolveStoreTag(bar(name).tag());
    }
    // Closes the window as the user does and runs the link on until the
    // console has done what it owes the box, as the program does before it
    // ends.
    bool close() {
        app().window().close();
        return demo.time.runUntil([&] { return app().closedDown(); }, 60000);
    }

    DemoConsole demo;
};

// Edits still waiting for the box when the window closes reach it before the
// console signs off; a box that stops answering is given up after the
// link's own waits, and the console says what it never got, on the way out
// rather than in a message box nobody can answer any more.
TEST(ConsoleEndToEnd, ClosingSendsTheEditsStillQueuedOrSaysWhatWasNot) {
    const char* const bars[] = {"music.pitch", "system.volume.music", "system.volume.mic"};
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "the box falls silent" : "the box answers");
        LinkedDemo linked;
        BoxSimulator& box = linked.demo.box();
        box.faults().setSilent(silent);
        box.clearReceivedFrames();
        // Made at once: the first leaves, the others wait for its answer.
        std::vector<std::pair<Tag, int>> edited;
        for (const char* name : bars) {
            TrackBar& bar = linked.bar(name);
            const int value = bar.value() == bar.minimum() ? bar.minimum() + 1 : bar.minimum();
            bar.setValue(value);
            edited.emplace_back(linked.storeTag(name), value);
        }
        ASSERT_EQ(linked.app().engine().queuedWrites(), 2u);
        ASSERT_TRUE(linked.close()) << "the console never finished closing";

        const QString report = linked.app().closingReport();
        if (!silent) {
            for (const auto& [tag, value] : edited)
                EXPECT_EQ(box.store().value(tag), value) << "an edit was lost at closing";
            EXPECT_EQ(Describe(box.receivedFrames()).back(), "disconnect");
            EXPECT_TRUE(report.contains("3 change(s) still sent")) << report.toStdString();
        } else {
            EXPECT_TRUE(report.contains("2 change(s) did not reach the box"))
                << report.toStdString();
            EXPECT_TRUE(report.contains("1 change(s) sent but not confirmed"))
                << report.toStdString();
        }
        EXPECT_TRUE(linked.demo.prompter.messages.empty());
        EXPECT_FALSE(linked.app().engine().online());
    }
}

// A room that stays quiet whatever the volume: the ring-out only climbs.
class QuietRoom : public measure::SoundIo {
public:
    std::vector<measure::SoundDevice> outputs() override { return {}; }
    std::vector<measure::SoundDevice> inputs() override { return {{"room", "Microphone", true}}; }
    std::optional<std::vector<float>> playAndRecord(const measure::SoundDevice&,
                                                    const measure::SoundDevice&,
                                                    std::span<const float>, std::size_t, int,
                                                    const Progress&, std::string& error) override {
        error = "no output";
        return std::nullopt;
    }
    std::unique_ptr<measure::SoundStream> record(const measure::SoundDevice&, int,
                                                 std::string&) override {
        return std::make_unique<Hiss>();
    }

private:
    class Hiss : public measure::SoundStream {
    public:
        bool take(std::vector<float>& samples, std::string&) override {
            for (int i = 0; i < 4800; ++i) {
                seed_ = seed_ * 1664525u + 1013904223u;
                samples.push_back(static_cast<float>(seed_ >> 8) / 16777216.0f * 1e-3f);
            }
            return true;
        }

    private:
        std::uint32_t seed_ = 1;
    };
};

// The window closed while the ring-out raises the microphone volume: the
// volume the user started from is what the box keeps.
TEST(ConsoleEndToEnd, ClosingDuringARingOutPutsTheVolumeBackOnTheBox) {
    LinkedDemo linked(std::make_unique<QuietRoom>());
    BoxSimulator& box = linked.demo.box();
    const Tag volume = linked.storeTag("system.volume.mic");
    const int before = box.store().value(volume);
    RingOut& run = linked.app().ringOut().run();
    RingOutChoice choice;
    choice.input = {"room", "Microphone", true};
    choice.topVolume = before + 20;
    Bilingual why;
    ASSERT_TRUE(run.start(choice, why)) << why.english;
    // Ticked as its clock would, the link's time going on beside it.
    for (int tick = 0; tick < 30 && box.store().value(volume) <= before; ++tick) {
        run.tick();
        linked.demo.time.runUntil([] { return false; }, RingOut::TickMs);
    }
    ASSERT_GT(box.store().value(volume), before) << "the ring-out never raised the volume";
    ASSERT_TRUE(run.running());
    // The next step up is still on its way when the window closes.
    run.tick();

    ASSERT_TRUE(linked.close());
    EXPECT_EQ(box.store().value(volume), before) << "the volume was left raised";
}

} // namespace
} // namespace kdsp::test
