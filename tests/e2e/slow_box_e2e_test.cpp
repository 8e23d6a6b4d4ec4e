// The kdsp command against a box that is slow, loses requests, repeats or
// relabels its replies, or floods the line: every run ends with the box's
// exact values or with a failure, never with a silent wrong result, and a
// flooding peer is given up on in good time.
#include "box_frames.h"
#include "box_processes.h"
#include "flooding_peer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kdsp {
namespace {

using test::BoxSimProcess;
using test::runKdsp;

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The write resend wait over serial is 200 ms; the transfer's first is 550 ms.
const QStringList SlowAndLossy = {"--delay-ms", "400", "--drop-request-every", "40"};
const QStringList Stray = {"--wrong-page-every", "5", "--duplicate-every", "2"};

// Runs `action` on a box with `faults` that starts from `state`, then asks
// a fault-free box started from what the first one left.
struct Outcome {
    test::CliRun run;
    test::CliRun check;
};

Outcome runThenCheck(const QString& state, const QStringList& faults, bool overTcp,
                     const QStringList& action, const QStringList& check) {
    Outcome outcome;
    {
        BoxSimProcess box(QStringList{"--state", state} << faults);
        EXPECT_TRUE(box.started());
        const QStringList link = overTcp ? QStringList{"--tcp", box.tcpEndpoint()}
                                         : QStringList{"--serial", box.ptyPath()};
        outcome.run = runKdsp(QStringList{"box"} << link << action);
    }
    BoxSimProcess clean({"--state", state});
    EXPECT_TRUE(clean.started());
    outcome.check = runKdsp(QStringList{"box", "--tcp", clean.tcpEndpoint()} << check);
    return outcome;
}

struct SlowCase {
    const char* id;
    const char* name;
    QStringList faults;
    bool overTcp;
};

const SlowCase SlowCases[] = {
    {"late_and_lossy", "replies twice the write resend wait late, every 40th request lost",
     SlowAndLossy, false},
    {"stray", "every 5th data frame relabelled, every 2nd reply twice", Stray, false},
};

// Each case its own test, so the slow runs go on side by side.
class SlowCaseTest : public ::testing::TestWithParam<SlowCase> {};

TEST_P(SlowCaseTest, SetIsExactOrFails) {
    const SlowCase& c = GetParam();
    QTemporaryDir dir;
    const QString state = dir.filePath("box.state");
    const Outcome o = runThenCheck(state, c.faults, c.overTcp, {"set", "0:3", "9"}, {"get", "0:3"});
    ASSERT_EQ(o.check.status, 0) << o.check.err.toStdString();
    if (o.run.status == 0)
        EXPECT_EQ(o.check.out, "9\n") << "reported set, but the box holds another value";
    else
        EXPECT_TRUE(o.run.err.contains("Off Line!")) << o.run.err.toStdString();
}

// Reading changes nothing, so what a fault-free box from the same start
// answers is read at the same time, not after the slow run.
TEST_P(SlowCaseTest, InfoIsExactOrFails) {
    const SlowCase& c = GetParam();
    QTemporaryDir dir;
    BoxSimProcess clean({"--state", dir.filePath("clean.state")});
    ASSERT_TRUE(clean.started());
    QProcess reading;
    reading.start(KDSP_CLI_PATH, {"box", "--tcp", clean.tcpEndpoint(), "info"});
    BoxSimProcess box(QStringList{"--state", dir.filePath("box.state")} << c.faults);
    ASSERT_TRUE(box.started());
    const QStringList link = c.overTcp ? QStringList{"--tcp", box.tcpEndpoint()}
                                       : QStringList{"--serial", box.ptyPath()};
    const test::CliRun run = runKdsp(QStringList{"box"} << link << "info");
    const test::CliRun check = test::FinishedRun(reading);
    ASSERT_EQ(check.status, 0) << check.err.toStdString();
    if (run.status == 0)
        EXPECT_EQ(run.out, check.out) << "names or information read wrong";
    else
        EXPECT_TRUE(run.err.contains("Off Line!")) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(SlowBox, SlowCaseTest, ::testing::ValuesIn(SlowCases),
                         [](const auto& param) { return std::string(param.param.id); });

// What a box that was never written to saves as its state.
QByteArray startState(const QString& state) {
    {
        BoxSimProcess box({"--state", state});
        EXPECT_TRUE(box.started());
    }
    return contentOf(state);
}

// One case only: the slow restore alone takes most of a minute. The box
// starts at its start values, so what it held before is known without
// reading it, and what it holds after is its saved state: compared with a
// box that was never written to, not read back at the box's pace.
TEST(SlowBox, RestoreIsExactOrFails) {
    const SlowCase& c = SlowCases[0];
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString state = dir.filePath("box.state");
    const QString backup = dir.filePath("backup.Nddt");
    {
        BoxSimProcess box({"--state", state});
        ASSERT_TRUE(box.started());
        const QStringList link{"box", "--serial", box.ptyPath()};
        ASSERT_EQ(runKdsp(QStringList(link) << "backup" << backup).status, 0);
        ASSERT_EQ(runKdsp(QStringList(link) << "set"
                                            << "5:12"
                                            << "3")
                      .status,
                  0);
    }
    const QByteArray changed = contentOf(state);
    const QByteArray start = startState(dir.filePath("start.state"));
    ASSERT_NE(changed, start) << "the restore would have nothing to put back";

    test::CliRun run;
    {
        BoxSimProcess box(QStringList{"--state", state} << c.faults);
        ASSERT_TRUE(box.started());
        const QStringList link = c.overTcp ? QStringList{"--tcp", box.tcpEndpoint()}
                                           : QStringList{"--serial", box.ptyPath()};
        run = runKdsp(QStringList{"box"} << link << "restore" << backup);
    }
    if (run.status == 0)
        EXPECT_EQ(contentOf(state), start) << "restored, but the box differs";
    else
        EXPECT_TRUE(run.err.contains("Off Line!")) << run.err.toStdString();
}

TEST(SlowBox, AFloodingPeerIsGivenUpOnWithin30Seconds) {
    const std::vector<std::uint8_t> floods[] = {{0xF5}, {0xF5, 0xC0, 0xFE, 0xB0}};
    for (const auto& pattern : floods) {
        SCOPED_TRACE(pattern.size());
        test::FloodingPeer peer(pattern);
        const auto run = runKdsp({"box", "--tcp", peer.endpoint(), "info"}, 30000);
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Off Line!")) << run.err.toStdString();
    }
}

} // namespace
} // namespace kdsp
