// The console working through kdsp-serve in front of kdsp-boxsim: its
// edits reach the box, other clients' changes reach its controls, and a
// daemon or box that goes away loses no edit without a word.
#include "../app/loopback_console.h"
#include "../e2e/box_processes.h"
#include "app/console_app.h"
#include "app/controls/inputs.h"
#include "app/controls/labels.h"
#include "app/link/daemon_session.h"
#include "app/window/main_window.h"
#include "model/parameter_catalogue.h"
#include "presets/mode_texts.h"
#include "serve_process.h"

#include <QFile>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace kdsp::test {
namespace {

// The bar the tests edit.
const char* const BarName = "system.volume.music";
constexpr int Patience = 30000;

// A console started with --daemon.
struct DaemonConsole : LoopbackConsole {
    explicit DaemonConsole(quint16 port) : LoopbackConsole(DaemonConsoleOptions(port)) {}

    QString linkText() { return app.window().control<PlainLabel>("linkStatusLabel")->text(); }
    TrackBar& bar() { return *app.window().control<TrackBar>(BarName); }
    // The catalogue name of what the bar edits.
    std::string name() {
        return Parameters().find(app.console().model().resolveStoreTag(bar().tag()))->name;
    }
    bool waitForLink(const QString& text) {
        return QTest::qWaitFor([&] { return linkText() == text; }, Patience);
    }
};

int daemonValue(const ServeProcess& serve, const std::string& name) {
    return Http(serve.port(), "GET", "/api/v1/boxes/box1/params/" + QByteArray::fromStdString(name))
        .json()
        .value("value")
        .toInt(-1);
}

// What the box itself holds: the daemon reads it again.
int boxValue(const ServeProcess& serve, const std::string& name) {
    EXPECT_EQ(Http(serve.port(), "POST", "/api/v1/boxes/box1/reload").status, 200);
    return daemonValue(serve, name);
}

class ConsoleDaemonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim->started());
        serve = std::make_unique<ServeProcess>(QStringList{"--tcp", sim->tcpEndpoint()});
        ASSERT_TRUE(serve->started());
        ASSERT_TRUE(serve->waitOnline("box1"));
    }
    std::unique_ptr<DaemonConsole> linkedConsole() {
        auto console = std::make_unique<DaemonConsole>(serve->port());
        EXPECT_TRUE(console->waitForLink("设备已连接")) << console->linkText().toStdString();
        return console;
    }

    std::unique_ptr<BoxSimProcess> sim = std::make_unique<BoxSimProcess>();
    std::unique_ptr<ServeProcess> serve;
};

TEST_F(ConsoleDaemonTest, EditsReachTheBoxAndOtherClientsChangesReachTheConsole) {
    auto console = linkedConsole();
    const std::string name = console->name();
    EXPECT_EQ(console->bar().value(), daemonValue(*serve, name)) << "the image was not loaded";
    const int edited = console->bar().value() == 9 ? 10 : 9;
    console->bar().setValue(edited);
    ASSERT_TRUE(QTest::qWaitFor([&] { return daemonValue(*serve, name) == edited; }, Patience));
    EXPECT_EQ(boxValue(*serve, name), edited);

    // After the reload: the console follows the daemon, not its own edit.
    const QString url = QString("http://127.0.0.1:%1").arg(serve->port());
    const CliRun run =
        runKdsp({"box", "--daemon", url, "set", "--raw", QString::fromStdString(name), "12"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return console->bar().value() == 12; }, Patience));
    const DaemonSession& daemon = *console->app.daemon();
    EXPECT_EQ(daemon.edits().onTheirWay(), 0) << "a pushed value was sent back";
    EXPECT_TRUE(daemon.edits().unsent().empty());
    EXPECT_EQ(daemonValue(*serve, name), 12);
    EXPECT_TRUE(console->prompter.messages.empty());
}

// A mode recalled on the console is the daemon's recall, which reads the
// box again; a preset file opened on the console goes to the box.
TEST_F(ConsoleDaemonTest, ModesAndPresetsGoThroughTheDaemon) {
    auto console = linkedConsole();
    console->app.console().model().commitValue(ModeRecallTag(ModeList::System), 2);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return Http(serve->port(), "GET", "/api/v1/boxes/box1")
                       .json()
                       .value("system_mode")
                       .toInt() == 3;
        },
        Patience));
    // The console hears of the recall and follows the box back online.
    ASSERT_TRUE(QTest::qWaitFor([&] { return console->app.daemon()->boxOnline(); }, Patience));

    const QString preset = console->folder.filePath("mic.toml");
    QFile file(preset);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[mic1]\ngain = \"5dB\"\n");
    file.close();
    ASSERT_TRUE(console->app.presetFiles().load(preset));
    const auto gain = [&] {
        return Http(serve->port(), "GET", "/api/v1/boxes/box1/params/mic1.gain")
            .json()
            .value("text")
            .toString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return gain() == "5dB"; }, Patience)) << gain().toStdString();
    EXPECT_EQ(Http(serve->port(), "POST", "/api/v1/boxes/box1/reload").status, 200);
    EXPECT_EQ(gain(), "5dB");
    EXPECT_TRUE(console->prompter.messages.empty());
}

// Stopped, the daemon leaves the console off line; an edit made meanwhile
// is offered to the box once a daemon is back on the same address.
TEST_F(ConsoleDaemonTest, ADaemonStoppedMidSessionLosesNoEdit) {
    auto console = linkedConsole();
    const quint16 port = serve->port();
    serve.reset();
    ASSERT_TRUE(console->waitForLink("服务未连接")) << console->linkText().toStdString();

    const std::string name = console->name();
    const int edited = console->bar().value() == 7 ? 8 : 7;
    console->bar().setValue(edited);
    EXPECT_EQ(console->app.daemon()->edits().unsent().size(), 1u);

    serve = std::make_unique<ServeProcess>(
        QStringList{"--tcp", sim->tcpEndpoint(), "--listen", QString("127.0.0.1:%1").arg(port)});
    ASSERT_TRUE(serve->started());
    ASSERT_TRUE(serve->waitOnline("box1"));
    // The console links again by itself, asks, and sends the edit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return daemonValue(*serve, name) == edited; }, Patience));
    ASSERT_EQ(console->prompter.questions.size(), 1u);
    EXPECT_TRUE(console->prompter.questions[0].find("1 项修改未到达设备") != std::string::npos)
        << console->prompter.questions[0];
    EXPECT_EQ(boxValue(*serve, name), edited);
    EXPECT_EQ(console->bar().value(), edited);
}

// A daemon that stops answering, with its connections left open as a
// dropped network leaves them, is taken as lost; the console links again
// once it answers.
TEST_F(ConsoleDaemonTest, ADaemonThatFallsSilentIsLostAndFoundAgain) {
    auto console = linkedConsole();
    const auto pid = static_cast<pid_t>(serve->process().processId());
    ::kill(pid, SIGSTOP);
    const bool lost = console->waitForLink("服务未连接");
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(lost) << console->linkText().toStdString();
    EXPECT_TRUE(console->waitForLink("设备已连接")) << console->linkText().toStdString();
}

// The box lost behind the daemon: the daemon refuses the write, and the
// console says so instead of showing a value the box never got.
TEST_F(ConsoleDaemonTest, AWriteTheDaemonRefusesIsReported) {
    auto console = linkedConsole();
    sim.reset();
    ASSERT_TRUE(console->waitForLink("服务的设备未连接")) << console->linkText().toStdString();
    console->bar().setValue(console->bar().value() == 5 ? 6 : 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !console->prompter.messages.empty(); }, Patience));
    EXPECT_TRUE(console->prompter.messages[0].find("1 项修改未到达设备") != std::string::npos)
        << console->prompter.messages[0];
    EXPECT_EQ(console->app.daemon()->edits().unsent().size(), 1u);
}

// Closed right after an edit, the console waits for the daemon to take it;
// an edit kept while the daemon was away is named on the way out, not
// dropped without a word.
TEST_F(ConsoleDaemonTest, ClosingWaitsForTheWriteOrSaysItWasNotSent) {
    for (const bool daemonThere : {true, false}) {
        SCOPED_TRACE(daemonThere ? "the daemon answers" : "the daemon is gone");
        if (!serve) {
            serve = std::make_unique<ServeProcess>(QStringList{"--tcp", sim->tcpEndpoint()});
            ASSERT_TRUE(serve->started());
            ASSERT_TRUE(serve->waitOnline("box1"));
        }
        auto console = linkedConsole();
        const std::string name = console->name();
        if (!daemonThere) {
            serve.reset();
            ASSERT_TRUE(console->waitForLink("服务未连接")) << console->linkText().toStdString();
        }
        const int edited = console->bar().value() == 7 ? 8 : 7;
        console->bar().setValue(edited);
        console->app.window().close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return console->app.closedDown(); }, Patience));
        const QString report = console->app.closingReport();
        if (daemonThere) {
            EXPECT_EQ(daemonValue(*serve, name), edited) << "the edit was lost at closing";
            EXPECT_TRUE(report.contains("1 change(s) still sent")) << report.toStdString();
        } else {
            EXPECT_TRUE(report.contains("1 change(s) did not reach the box"))
                << report.toStdString();
        }
        EXPECT_TRUE(console->prompter.questions.empty());
    }
}

TEST(ConsoleDaemonAccess, ARefusedTokenIsShownAndNotRetried) {
    ServeProcess serve({"--tcp", "127.0.0.1:1", "--listen", "0.0.0.0:0"});
    ASSERT_TRUE(serve.started());
    qputenv("KDSP_SERVE_TOKEN", "not-the-token");
    DaemonConsole console(serve.port());
    qunsetenv("KDSP_SERVE_TOKEN");
    ASSERT_TRUE(console.waitForLink("服务拒绝访问")) << console.linkText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !console.prompter.messages.empty(); }, Patience));
    EXPECT_TRUE(console.prompter.messages[0].find("KDSP_SERVE_TOKEN") != std::string::npos);
}

} // namespace
} // namespace kdsp::test
