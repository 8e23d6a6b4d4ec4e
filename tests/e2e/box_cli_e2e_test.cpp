// The kdsp command against a kdsp-boxsim process, over loopback TCP and a
// pseudo-terminal: what the box received, and what the console downloaded.
#include "box_frames.h"
#include "box_processes.h"
#include "link/frame_codec.h"
#include "model/parameter_catalogue.h"
#include "sim/box_defaults.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kdsp {
namespace {

using test::BoxSimProcess;
using test::downloadRequests;
using test::expectedDump;
using test::hex;
using test::isDownloadRequest;
using test::runKdsp;

// Raw page:slot addressing; the get runs as a separate process, so the 9 it prints comes from the
// box, not from the first run.
TEST(BoxCli, SetThenGetOverThePseudoTerminal) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    const auto set = runKdsp({"box", "--serial", box.ptyPath(), "set", "0:3", "9"});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    const auto get = runKdsp({"box", "--serial", box.ptyPath(), "get", "0:3"});
    EXPECT_EQ(get.out, "9\n");
    // The box's log must hold the write frame for tag (0, 3) with value 9.
    EXPECT_TRUE(box.loggedFrames().contains(hex(BuildValueFrame(CommandWrite, makeTag(0, 3), 9))));
}

// Names and texts in, names and texts out; every pair of one `set` goes
// over one link.
TEST(BoxCli, SetAndGetByNameAndUnit) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    // One argument list reused for every run; each runKdsp starts a new kdsp process and a new
    // link.
    const QStringList link{"box", "--tcp", box.tcpEndpoint()};
    // Three pairs in one set: a gain in dB, a crossover type by its label, a delay in ms.
    const auto set = runKdsp(QStringList(link) << "set"
                                               << "music.left.eq.3.gain"
                                               << "3.4dB"
                                               << "music.hpf.type"
                                               << "12dB Butterworth"
                                               << "main.sing.left.delay"
                                               << "10ms");
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    // music.hpf.t* is a pattern and prints under its full name; the delay reads back as 10.0ms,
    // with one decimal whatever was typed.
    const auto get = runKdsp(QStringList(link) << "get"
                                               << "music.left.eq.3.gain"
                                               << "music.hpf.t*"
                                               << "main.sing.left.delay");
    EXPECT_EQ(get.out, "music.left.eq.3.gain = 3.4dB\n"
                       "music.hpf.type = 12dB Butterworth\n"
                       "main.sing.left.delay = 10.0ms\n");
    const auto raw = runKdsp(QStringList(link) << "get"
                                               << "--raw"
                                               << "music.left.eq.3.gain");
    // With --raw the stored step is printed instead: 3.4dB is stored as 137.
    EXPECT_EQ(raw.out, "music.left.eq.3.gain = 137\n");
    const QStringList frames = box.loggedFrames();
    // Each pair must reach the box as its own write frame: 137 at 0:22 for the gain, 3 at 0:4 for
    // the type, 100 at 8:10 for the delay.
    for (const auto& [page, slot, value] : {std::tuple{0, 22, 137}, {0, 4, 3}, {8, 10, 100}})
        EXPECT_TRUE(frames.contains(hex(BuildValueFrame(CommandWrite, makeTag(page, slot), value))))
            << page << ':' << slot;
}

// A store address is written where it points, whatever page the console's
// panel would stand for.
TEST(BoxCli, SetAndGetAddressTheStore) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    const QStringList link{"box", "--serial", box.ptyPath()};
    ASSERT_EQ(runKdsp(QStringList(link) << "set"
                                        << "8:12"
                                        << "20")
                  .status,
              0);
    EXPECT_EQ(runKdsp(QStringList(link) << "get"
                                        << "8:12")
                  .out,
              "20\n");
    // The write to 8:12 is logged under tag (8, 12) and nothing goes to (9, 12): the address is
    // taken literally.
    EXPECT_TRUE(
        box.loggedFrames().contains(hex(BuildValueFrame(CommandWrite, makeTag(8, 12), 20))));
    EXPECT_FALSE(
        box.loggedFrames().contains(hex(BuildValueFrame(CommandWrite, makeTag(9, 12), 20))));
}

// A name the box does not have or a value outside the range is refused
// before anything is sent.
TEST(BoxCli, RefusedNamesAndValuesSendNothing) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    const struct {
        QStringList action;
        const char* reason;
    } cases[] = {
        {{"set", "music.left.eq.3.gain", "20dB"}, "-24.0dB..12.0dB"},
        {{"set", "music.left.eq.3.gain", "3dB", "music.left.eq.4.gain", "loud"}, "-24.0dB..12.0dB"},
        {{"set", "--raw", "music.left.eq.3.gain", "181"}, "0..180 with --raw"},
        {{"set", "music.hpf.type", "13dB Butterworth"}, "one of Bypass, 6dB 1st, 12dB Besse"},
        {{"set", "no.such.name", "1"}, "no parameter named 'no.such.name'"},
        {{"get", "music.nothing.*"}, "no parameter matches 'music.nothing.*'"},
        {{"set", "8:12"}, "NAME VALUE pairs"},
        // The box would cut the name or turn each byte of an accent into '?'.
        {{"store", "system", "2", "Grande salle a manger"}, "the box keeps at most 20"},
        {{"store", "hint", "2", "Caf\u00e9"}, "only ASCII"},
    };
    // All cases run against one box, so the empty-log check after the loop covers every one of
    // them.
    for (const auto& c : cases) {
        const auto run = runKdsp(QStringList{"box", "--tcp", box.tcpEndpoint()} << c.action);
        // Status 2 for refused arguments, as against 1 for link and file failures in the tests
        // below.
        EXPECT_EQ(run.status, 2) << c.reason;
        EXPECT_TRUE(run.out.isEmpty()) << c.reason;
        // Exactly one line on stderr: the refusal alone, with no progress lines before it.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
    }
    EXPECT_TRUE(box.loggedFrames().isEmpty());
}

// Each write is listed as the box got it; a dry run lists and sends nothing.
TEST(BoxCli, SetListsWhatItSent) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    const QStringList link{"box", "--tcp", box.tcpEndpoint()};
    // 3.5dB lies between two 0.2dB steps and goes out as 3.6dB; the pattern music.*.eq.1.gain
    // reaches both the left and the right gain.
    const QString expected = "music.left.eq.1.gain = 3.6dB (rounded from 3.5dB to the box's step "
                             "of 0.2dB)\n"
                             "music.right.eq.1.gain = 3.6dB (rounded from 3.5dB to the box's step "
                             "of 0.2dB)\n"
                             "music.pitch = 2\n";
    const QStringList words{"set", "music.*.eq.1.gain", "3.5dB", "music.pitch", "2"};

    // The dry run goes first, so the box's log is still empty when it is checked.
    const auto dry = runKdsp(QStringList(link) << words << "--dry-run");
    ASSERT_EQ(dry.status, 0) << dry.err.toStdString();
    EXPECT_TRUE(box.loggedFrames().isEmpty());

    const auto set = runKdsp(QStringList(link) << words);
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    // The dry run must print the same lines the real set prints.
    EXPECT_EQ(dry.out, set.out);
    EXPECT_EQ(set.out, expected);
    // 3.6dB reaches the box as 138 at 0:12, one step above the 137 that 3.4dB gave.
    EXPECT_TRUE(
        box.loggedFrames().contains(hex(BuildValueFrame(CommandWrite, makeTag(0, 12), 138))));
}

TEST(BoxCli, JsonAndNamedDumps) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    const QStringList link{"box", "--tcp", box.tcpEndpoint()};
    // Expected texts come from the simulator's start store and the catalogue, so the box's initial
    // values are not written into the test.
    const ParameterStore store = BoxStartStore();
    const Parameter& pitch = *Parameters().find("music.pitch");
    const QString pitchText =
        QString::fromStdString(FormatParameter(pitch, store.value(pitch.tag)));

    // One name and one raw address in a single --json get: the name's entry carries its formatted
    // text, the address's entry its slot.
    const auto get = runKdsp(QStringList(link) << "get"
                                               << "--json"
                                               << "music.pitch"
                                               << "0:87");
    ASSERT_EQ(get.status, 0) << get.err.toStdString();
    EXPECT_TRUE(get.out.contains(R"("name" : "music.pitch")")) << get.out.toStdString();
    EXPECT_TRUE(get.out.contains(QString(R"("text" : "%1")").arg(pitchText)));
    EXPECT_TRUE(get.out.contains(R"("slot" : 87)"));

    const auto dump = runKdsp(QStringList(link) << "dump"
                                                << "--names");
    ASSERT_EQ(dump.status, 0);
    // In a named dump music.pitch appears by name with its text, while 0:87 appears by its address
    // with its raw store value.
    EXPECT_TRUE(dump.out.contains("\nmusic.pitch = " + pitchText + "\n"));
    EXPECT_TRUE(dump.out.contains(QString("\n0:87 = %1\n").arg(store.value(0, 87))));

    const auto info = runKdsp(QStringList(link) << "info"
                                                << "--json");
    ASSERT_EQ(info.status, 0);
    // info --json must carry a device id and a list of system modes.
    EXPECT_TRUE(info.out.contains(R"("device_id" : ")")) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(R"("system_modes" : [)"));
}

TEST(BoxCli, RecallFollowsTheBoxsReload) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    const auto run = runKdsp({"box", "--serial", box.ptyPath(), "recall", "system", "3"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Recall prints the mode's number and its name.
    EXPECT_EQ(run.out, "recalled system mode 3 Banquet\n");
    const auto get = runKdsp({"box", "--serial", box.ptyPath(), "get", "0:12", "30:2"});
    // Read after the recall, in a new process, so the values come from the box after its reload.
    EXPECT_EQ(get.out, "122\n2\n") << "system mode 3 carries its own band gain and is current";
}

TEST(BoxCli, BackupThenRestoreGivesBackTheBoxsValues) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    QTemporaryDir dir;
    // Backup file in a temporary folder, removed with it at the end of the test.
    const QString file = dir.filePath("before.Nddt");
    const QStringList link{"box", "--serial", box.ptyPath()};

    ASSERT_EQ(runKdsp(QStringList(link) << "backup" << file).status, 0);
    // Changed after the backup so that the restore has something to undo.
    ASSERT_EQ(runKdsp(QStringList(link) << "set"
                                        << "0:3"
                                        << "11")
                  .status,
              0);
    const auto restore = runKdsp(QStringList(link) << "restore" << file);
    ASSERT_EQ(restore.status, 0) << restore.err.toStdString();

    // After the restore the whole dump must equal expectedDump(), the box's values before the
    // change.
    EXPECT_EQ(runKdsp(QStringList(link) << "dump").out, expectedDump());
}

TEST(BoxCli, StoreNamesAModeOnTheBox) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    const QStringList link{"box", "--serial", box.ptyPath()};
    const auto store = runKdsp(QStringList(link) << "store"
                                                 << "hint"
                                                 << "5"
                                                 << "Late show");
    ASSERT_EQ(store.status, 0) << store.err.toStdString();
    // The box's confirmation is relayed on stderr; modes then lists the new name under hint mode
    // 5.
    EXPECT_TRUE(store.err.contains("Save Success!"));
    EXPECT_TRUE(runKdsp(QStringList(link) << "modes").out.contains("hint mode 5   Late show\n"));
}

TEST(BoxCli, BackupChecksTheFolderBeforeLinking) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    QTemporaryDir dir;
    // A path in a folder that does not exist; status 1 and an exact message, and the empty log
    // shows that the check runs before any link is opened.
    const QString file = dir.filePath("no/such/folder/room.Nddt");
    const auto run = runKdsp({"box", "--tcp", box.tcpEndpoint(), "backup", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kdsp: box: cannot write " + file + ": no such folder\n");
    EXPECT_TRUE(box.loggedFrames().isEmpty());
}

TEST(BoxCli, RestoreRefusesADamagedFileBeforeLinking) {
    QTemporaryDir dir;
    QFile damaged(dir.filePath("bad.Nddt"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a preset\r\n");
    damaged.close();
    // No box is started and nothing listens on port 1: the damaged file must be refused before any
    // connection, so only the file's message is printed.
    const auto run = runKdsp({"box", "--tcp", "127.0.0.1:1", "restore", damaged.fileName()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kdsp: " + damaged.fileName() + ": Data file is corrupted!\n");
}

TEST(BoxCli, LinkFailuresEndWithTheConsolesMessage) {
    struct Case {
        const char* name;
        QStringList faults;
        QStringList action;
    } cases[] = {
        // The box answers the handshake and nine requests, then falls silent.
        {"transfer fails", {"--silent-after", "10"}, {"dump"}},
        // The handshake is answered (a set reads no pages); the write and
        // the polls go unanswered.
        {"keep-alive lost", {"--silent-after", "1"}, {"set", "0:3", "9"}},
        // The box never confirms the store: no success is claimed.
        {"store unconfirmed", {"--silent-after", "68"}, {"store", "system", "5", "X"}},
    };
    for (const auto& c : cases) {
        BoxSimProcess box(c.faults);
        ASSERT_TRUE(box.started());
        const auto run = runKdsp(QStringList{"box", "--serial", box.ptyPath()} << c.action);
        EXPECT_EQ(run.status, 1) << c.name;
        // Every fault ends with status 1 and the Off Line! message; none may claim Save Success!.
        EXPECT_TRUE(run.err.contains("Off Line!")) << c.name << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("Save Success!")) << c.name;
    }
}

// Each failure names the box and the reason, and only the transport named
// is tried: no serial or TCP stage after --usb, no TCP stage after --serial.
TEST(BoxCli, AFailedLinkSaysWhyAndTriesOnlyTheNamedTransport) {
    BoxSimProcess silent({"--silent-after", "1"});
    ASSERT_TRUE(silent.started());
    // A terminal with nothing behind it.
    const int nobody = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(nobody, 0);
    ASSERT_EQ(grantpt(nobody), 0);
    ASSERT_EQ(unlockpt(nobody), 0);
    // The slave side's path: opening it reaches a terminal whose master end is held here but never
    // answers.
    const QString emptyLine = ptsname(nobody);
    const struct {
        QStringList connection;
        QString reason;
    } cases[] = {
        {{"--tcp", "127.0.0.1:1"}, "kdsp: 127.0.0.1:1: connection refused; check the port"},
        {{"--serial", "/nonexistent/ttyUSB9"}, "kdsp: /nonexistent/ttyUSB9: no such device"},
        {{"--serial", emptyLine}, "kdsp: no box answered on " + emptyLine},
        {{"--serial", silent.ptyPath()},
         "kdsp: serial:" + silent.ptyPath() + ": the box answered, then fell silent"},
        {{"--usb"}, "kdsp: no box on USB"},
    };
    for (const auto& c : cases) {
        const auto run = runKdsp(QStringList{"box"} << c.connection << "info");
        const std::string err = run.err.toStdString();
        // Every case ends with status 1 and Off Line! and names the reason on a complete line.
        EXPECT_EQ(run.status, 1) << err;
        EXPECT_TRUE(run.err.contains("Off Line!\n")) << err;
        EXPECT_TRUE(run.err.endsWith("\n") && run.err.contains(c.reason)) << err;
        // No blank trying line and no TCP stage in any case; the Network check applies only to
        // transports other than --tcp.
        EXPECT_FALSE(run.err.contains("trying \n")) << err;
        EXPECT_FALSE(run.err.contains("TCP port")) << err;
        if (c.connection[0] != "--tcp") {
            EXPECT_FALSE(run.err.contains("Network")) << err;
        }
        EXPECT_TRUE(run.out.isEmpty());
    }
    // Closed only after every case, so the terminal stays open while its case runs.
    close(nobody);
}

// The system refuses the device to a user outside the dialout group.
TEST(BoxCli, APortThatIsNotOursSaysWhatToDo) {
    // setpriv must run as root to drop to uid and gid 65534 with no groups.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run kdsp as another user";
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    // The pty becomes owner-only, so the unprivileged user is refused the device.
    QFile::setPermissions(box.ptyPath(), QFile::ReadOwner | QFile::WriteOwner);
    QProcess process;
    process.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", KDSP_CLI_PATH,
                              "box", "--serial", box.ptyPath(), "info"});
    // Skipped rather than failed when setpriv cannot start or finish within 60 s; a setpriv error
    // on stderr also skips.
    if (!process.waitForStarted() || !process.waitForFinished(60000))
        GTEST_SKIP() << "setpriv is not available";
    const QString err = QString::fromUtf8(process.readAllStandardError());
    if (err.contains("setpriv:"))
        GTEST_SKIP() << err.toStdString();
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(err.contains(box.ptyPath() + ": permission denied; add yourself to the dialout "
                                             "group"))
        << err.toStdString();
    // The message must also name the rules file to install.
    EXPECT_TRUE(err.contains("70-kdsp.rules"));
}

// Runs kdsp with `arguments` and sends it SIGINT once its progress on
// stderr shows `line`; status -1 when the interrupt killed it instead.
test::CliRun InterruptedAt(const QStringList& arguments, const QByteArray& line) {
    QProcess process;
    // Stderr is the read channel, so waitForReadyRead wakes on progress lines; everything read
    // while waiting is kept and put before the rest of stderr.
    process.setReadChannel(QProcess::StandardError);
    process.start(KDSP_CLI_PATH, arguments);
    QByteArray progress;
    // Ends once line is seen or after 60 s with no new output; on a timeout the EXPECT fails, but
    // the signal is still sent.
    while (!progress.contains(line) && process.waitForReadyRead(60000))
        progress += process.readAllStandardError();
    EXPECT_TRUE(progress.contains(line)) << progress.constData();
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    EXPECT_TRUE(process.waitForFinished(30000));
    // Death by the signal is not a normal exit and gives status -1, which fails the 130 checks of
    // the callers.
    const bool exited = process.exitStatus() == QProcess::NormalExit;
    return {exited ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(progress + process.readAllStandardError())};
}

// Interrupted while its values wait for a slow box, set stops sending: it
// prints the values the box acknowledged as a finished set does, names the
// others on stderr and exits 130, never a success; the box holds exactly
// what it printed.
TEST(BoxCli, AnInterruptedSetSaysWhatWasAndWasNotWritten) {
    // Each answer is delayed by 150 ms, so the six writes are still in flight when the interrupt
    // arrives.
    BoxSimProcess box({"--delay-ms", "150"});
    ASSERT_TRUE(box.started());
    const QStringList names = {"system.volume.music", "system.volume.mic", "mic1.gain",
                               "mic2.gain",           "music.pitch",       "echo_a.effect.level"};
    QStringList set = {"box", "--tcp", box.tcpEndpoint(), "set", "--raw"};
    for (const QString& name : names)
        set << name << "2";
    // Online: every value is handed to the link at once, the first on its way.
    const test::CliRun run = InterruptedAt(set, "Online\n");
    // 130 is 128 plus SIGINT's number 2, the usual status of a program stopped by an interrupt.
    EXPECT_EQ(run.status, 130);
    EXPECT_TRUE(run.err.contains("interrupted: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("not sent")) << run.err.toStdString();
    const auto get =
        runKdsp(QStringList{"box", "--tcp", box.tcpEndpoint(), "get", "--raw"} << names);
    ASSERT_EQ(get.status, 0) << get.err.toStdString();
    for (const QString& name : names) {
        // A name counts as written when stdout shows it; the box must hold 2 for exactly those
        // names, and every other name must appear on stderr.
        const bool printed = run.out.contains(name + " = ");
        EXPECT_EQ(get.out.contains(name + " = 2\n"), printed)
            << name.toStdString()
            << (printed ? " printed but not on the box" : " on the box but not printed");
        if (!printed) {
            EXPECT_TRUE(run.err.contains(name + " = ")) << name.toStdString() << " not named";
        }
    }
}

// Interrupted while it uploads, restore stops there and says that the box
// holds part of the file, never a success.
TEST(BoxCli, AnInterruptedRestoreSaysTheBoxHoldsPartOfTheFile) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    QTemporaryDir dir;
    const QString file = dir.filePath("mic.toml");
    QFile toml(file);
    ASSERT_TRUE(toml.open(QIODevice::WriteOnly));
    // Two sections, mic1 and music, give the restore more than one value to upload.
    toml.write("[mic1]\ngain = \"5dB\"\n\n[music]\npitch = 2\n");
    toml.close();
    const test::CliRun run =
        InterruptedAt({"box", "--tcp", box.tcpEndpoint(), "restore", file}, "Download...\n");
    EXPECT_EQ(run.status, 130);
    EXPECT_TRUE(run.err.contains("the restore stopped part-way; the box holds part of " + file))
        << run.err.toStdString();
}

// get reads the pages it shows and nothing else; set reads nothing.
TEST(BoxCli, GetAndSetReadOnlyWhatTheyNeed) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    const QStringList link{"box", "--tcp", box.tcpEndpoint()};
    const auto set = runKdsp(QStringList(link) << "set"
                                               << "mic1.eq.1.gain"
                                               << "2dB");
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    // The page read requests, indexed by page; the set must log none of them.
    const QStringList requests = downloadRequests();
    for (const QString& frame : box.loggedFrames())
        EXPECT_FALSE(isDownloadRequest(frame, requests)) << frame.toStdString();

    const auto get = runKdsp(QStringList(link) << "get"
                                               << "mic1.eq.1.gain"
                                               << "music.pitch");
    ASSERT_EQ(get.status, 0) << get.err.toStdString();
    EXPECT_EQ(get.out, "mic1.eq.1.gain = 2.0dB\nmusic.pitch = -2\n");
    QStringList read;
    for (const QString& frame : box.loggedFrames())
        if (isDownloadRequest(frame, requests))
            read << frame;
    // The two names live on pages 0 and 3, so exactly those two requests, in that order.
    EXPECT_EQ(read, (QStringList{requests[0], requests[3]})) << "pages 0 and 3";
}

TEST(BoxCli, DiffOfTwoBoxes) {
    // One simulator serving two boxes, each with its own TCP endpoint.
    BoxSimProcess boxes({"--boxes", "2"});
    ASSERT_TRUE(boxes.started());
    const QStringList endpoints = boxes.tcpEndpoints();
    ASSERT_EQ(runKdsp({"box", "--tcp", endpoints[1], "set", "music.pitch", "3"}).status, 0);
    const auto diff = runKdsp({"diff", "tcp:" + endpoints[0], "tcp:" + endpoints[1]});
    // diff exits 1 when the boxes differ and lists each difference under its section as old ->
    // new.
    EXPECT_EQ(diff.status, 1) << diff.err.toStdString();
    EXPECT_EQ(diff.out, "[music]\n  music.pitch: -2 -> 3\n");
}

TEST(BoxCli, DiffSaysWhatIsWrongWithAnAddress) {
    const auto run = runKdsp({"diff", "tcp:nohost", "x.Nddt"});
    // A bad address is refused with status 2 and one line giving the accepted forms.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "kdsp: diff: 'tcp:nohost' is not a box address: tcp:HOST:PORT with a port "
                       "1..65535, or serial:DEVICE\n");
}

} // namespace
} // namespace kdsp
