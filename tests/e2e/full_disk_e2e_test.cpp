// Outputs that cannot be written: standard output on /dev/full, and files on
// a file system with no room left (a small tmpfs in a private mount
// namespace, filled before kdsp starts). Every such run must exit 1 with the
// path and the reason, and leave no partial file under the real name.
#include "box_processes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kdsp {
namespace {

using test::BoxSimProcess;
using test::CliRun;
using test::FinishedRun;
using test::runKdsp;

// Returns an empty array when the file cannot be opened, so a missing listing or kept file
// compares as empty instead of failing here.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FullDisk, StandardOutputThatCannotBeWrittenFails) {
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    QTemporaryDir dir;
    const QString preset = dir.filePath("a.Nddt");
    // Asserting on --help first ends the test before the loop if the CLI cannot run at all.
    ASSERT_EQ(runKdsp({"box", "--help"}).status, 0);
    {
        QProcess write;
        write.start(KDSP_CLI_PATH, {"preset", "write", preset});
        // Standard input is closed so the command cannot wait on it. The preset it writes is the
        // input of the dump and export cases.
        write.closeWriteChannel();
        ASSERT_EQ(FinishedRun(write).status, 0);
    }
    const QList<QStringList> commands = {
        {"params"},
        {"params", "--json"},
        {"preset", "dump", "--names", preset},
        {"preset", "export", preset},
    };
    for (const QStringList& arguments : commands) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess process;
        // Every write to /dev/full fails with ENOSPC, so each command must exit 1 and name
        // standard output and the device in its error.
        process.setStandardOutputFile("/dev/full");
        process.start(KDSP_CLI_PATH, arguments);
        const CliRun run = FinishedRun(process);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "kdsp: cannot write standard output (/dev/full): No space left on device\n");
    }
}

// Runs kdsp with `arguments` where `full` is a tmpfs without room; "%" in an
// argument stands for that folder. `old` is put there before it fills up.
// Afterwards `listing` holds the folder's entries and `kept` the content of
// `old`.
struct FullRun {
    CliRun run;
    QStringList entries;
    QByteArray kept;
};

FullRun runOnAFullDisk(const QTemporaryDir& dir, QStringList arguments, const QString& old = {},
                       const QString& standardOutput = {}) {
    // The tmpfs is mounted inside unshare -m, so only the shell and its children see it, and it
    // goes away with them.
    const QString full = dir.filePath("full");
    QDir().mkpath(full);
    // Each % becomes the full folder; for example, "%/room.toml" becomes <dir>/full/room.toml.
    for (QString& argument : arguments)
        argument.replace('%', full);
    const QString listing = dir.filePath("listing");
    const QString kept = dir.filePath("kept");
    // The script takes its five paths as $1 to $5 and shifts them off, leaving kdsp and its
    // arguments in "$@". The old file is written before dd fills the 64k tmpfs with zeros until no
    // room is left. The listing and kept files are written outside the tmpfs so they outlast the
    // namespace. Exit 99 marks a failed mount.
    const QString script = "full=$1 listing=$2 kept=$3 old=$4 out=$5; shift 5\n"
                           "mount -t tmpfs -o size=64k kdsp-full \"$full\" || exit 99\n"
                           "[ -z \"$old\" ] || echo old > \"$full/$old\"\n"
                           "dd if=/dev/zero of=\"$full/filler\" bs=4k 2>/dev/null\n"
                           "if [ -n \"$out\" ]; then \"$@\" > \"$full/$out\"; else \"$@\"; fi\n"
                           "status=$?\n"
                           "ls -A \"$full\" > \"$listing\"\n"
                           "[ -z \"$old\" ] || cat \"$full/$old\" > \"$kept\"\n"
                           "exit $status\n";
    QProcess process;
    // The "sh" after the script becomes $0, so full becomes $1.
    process.start("unshare", QStringList{"-m", "sh", "-c", script, "sh", full, listing, kept, old,
                                         standardOutput, KDSP_CLI_PATH} +
                                 arguments);
    process.closeWriteChannel();
    // FinishedRun waits for the script to end, so listing and kept are complete before they are
    // read.
    FullRun result{FinishedRun(process), {}, {}};
    result.entries = QString::fromUtf8(contentOf(listing)).split('\n', Qt::SkipEmptyParts);
    result.kept = contentOf(kept);
    return result;
}

// --version needs no file writes, so status 0 shows that unshare and the mount worked. A 99 from
// the mount, or any other failure, makes the callers skip.
bool canMountATmpfs(const QTemporaryDir& dir) {
    const FullRun probe = runOnAFullDisk(dir, {"--version"});
    return probe.run.status == 0;
}

TEST(FullDisk, FilesThatDoNotFitAreNeverHalfWritten) {
    QTemporaryDir dir;
    if (!canMountATmpfs(dir))
        GTEST_SKIP() << "no private mount namespace here (needs root)";
    const QString preset = dir.filePath("a.Nddt");
    const QString readable = dir.filePath("a.toml");
    ASSERT_EQ(runKdsp({"preset", "export", "--help"}).status, 0);
    {
        QProcess write;
        write.start(KDSP_CLI_PATH, {"preset", "write", preset});
        write.closeWriteChannel();
        ASSERT_EQ(FinishedRun(write).status, 0);
    }
    // The exported text becomes the input of the import case.
    ASSERT_EQ(runKdsp({"preset", "export", preset, "-o", readable}).status, 0);

    // target is both the output's name in the full folder and the old file put there first, so
    // each case must replace an existing file.
    const struct Case {
        const char* name;
        QStringList arguments;
        QString target;
    } cases[] = {
        {"export", {"preset", "export", preset, "-o", "%/room.toml"}, "room.toml"},
        {"import", {"preset", "import", readable, "-o", "%/room.Nddt"}, "room.Nddt"},
        {"write", {"preset", "write", "%/room.Nddt"}, "room.Nddt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FullRun full = runOnAFullDisk(dir, c.arguments, c.target);
        EXPECT_EQ(full.run.status, 1) << full.run.err.toStdString();
        EXPECT_EQ(full.run.err, "kdsp: cannot write " + dir.filePath("full/") + c.target +
                                    ": No space left on device\n");
        // Only filler and the target may remain, so a temporary file left beside the target fails
        // here. kept shows that the target still holds its old content.
        EXPECT_EQ(full.entries, (QStringList{"filler", c.target})) << "no temporary left";
        EXPECT_EQ(full.kept, "old\n") << "the old file stays whole";
    }

    // The shell sends standard output to setup.txt on the full tmpfs, so the error names that
    // path, followed by the closing parenthesis as in the /dev/full case.
    const FullRun dump =
        runOnAFullDisk(dir, {"preset", "dump", "--names", preset}, {}, "setup.txt");
    EXPECT_EQ(dump.run.status, 1);
    EXPECT_TRUE(dump.run.err.contains("setup.txt): No space left on device"))
        << dump.run.err.toStdString();
}

TEST(FullDisk, ABackupThatDoesNotFitFails) {
    QTemporaryDir dir;
    if (!canMountATmpfs(dir))
        GTEST_SKIP() << "no private mount namespace here (needs root)";
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    const FullRun backup =
        runOnAFullDisk(dir, {"box", "--tcp", box.tcpEndpoint(), "backup", "%/room.Nddt"});
    EXPECT_EQ(backup.run.status, 1);
    // endsWith allows other messages before the final line.
    EXPECT_TRUE(backup.run.err.endsWith("kdsp: cannot write " + dir.filePath("full/room.Nddt") +
                                        ": No space left on device\n"))
        << backup.run.err.toStdString();
    EXPECT_EQ(backup.entries, QStringList{"filler"});
}

// The simulator saves its state on the way out; on a full disk the old
// state stays whole, nothing else is left, and the exit says so.
TEST(FullDisk, TheSimulatorsStateSaveFails) {
    QTemporaryDir dir;
    if (!canMountATmpfs(dir))
        GTEST_SKIP() << "no private mount namespace here (needs root)";
    const QString full = dir.filePath("full");
    const QString listing = dir.filePath("state-listing");
    const QString kept = dir.filePath("state-kept");
    // The simulator's output goes to the listing file. The until loop polls every 50 ms until that
    // file is non-empty or the process is gone. SIGTERM then makes the simulator save to the full
    // tmpfs, and wait returns its exit status.
    const QString script =
        "full=$1 listing=$2 kept=$3 boxsim=$4\n"
        "mount -t tmpfs -o size=64k kdsp-full \"$full\" || exit 99\n"
        "printf 'kdsp-boxsim state 1\\n' > \"$full/box.state\"\n"
        "dd if=/dev/zero of=\"$full/filler\" bs=4k 2>/dev/null\n"
        "\"$boxsim\" --tcp 127.0.0.1:0 --state \"$full/box.state\" > \"$listing\" &\n"
        "pid=$!\n"
        "until [ -s \"$listing\" ] || ! kill -0 $pid 2>/dev/null; do sleep 0.05; done\n"
        "kill -TERM $pid\n"
        "wait $pid; status=$?\n"
        "ls -A \"$full\" > \"$listing\"\n"
        "cat \"$full/box.state\" > \"$kept\"\n"
        "exit $status\n";
    QDir().mkpath(full);
    QProcess process;
    process.start("unshare",
                  {"-m", "sh", "-c", script, "sh", full, listing, kept, KDSP_BOXSIM_PATH});
    const CliRun run = FinishedRun(process);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "kdsp-boxsim: cannot save " + full + "/box.state: No space left on device\n");
    // ls overwrites the simulator's earlier output in the listing file, so only the folder's
    // entries are compared.
    EXPECT_EQ(QString::fromUtf8(contentOf(listing)).split('\n', Qt::SkipEmptyParts),
              (QStringList{"box.state", "filler"}));
    // The state written before the disk filled must still be there, byte for byte.
    EXPECT_EQ(contentOf(kept), "kdsp-boxsim state 1\n");
}

} // namespace
} // namespace kdsp
