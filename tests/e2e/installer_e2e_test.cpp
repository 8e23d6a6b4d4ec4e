// An installer's workflows against kdsp-boxsim processes: readable presets,
// partial restores, refusals, diff against a box and a venue with one
// silent box.
#include "box_processes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kdsp {
namespace {

using test::BoxSimProcess;
using test::runKdsp;

// A file that cannot be opened reads as an empty array, so the byte comparisons below need no
// separate open check.
QByteArray fileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate makes a second write to the same path replace its content. A failed open records a
// fatal failure and returns from this helper only, not from the calling test.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Gives the "tcp:"-prefixed box operand that diff accepts in place of a file path.
QString tcp(const BoxSimProcess& box) {
    return "tcp:" + box.tcpEndpoint();
}

// Each binary backup goes box → backup → readable TOML → binary copy, and the copy must equal the
// backup byte for byte.
TEST(Installer, BackupsSurviveTheReadableFormByteForByte) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    QTemporaryDir dir;
    // The two runs differ only in the file's extension; SCOPED_TRACE names the one that failed.
    for (const QString name : {"room.Nddt", "room.EQdt"}) {
        SCOPED_TRACE(name.toStdString());
        const QString backup = dir.filePath(name);
        // mid(4) drops the leading "room", so "room.EQdt" gives "copy.EQdt" and the copy keeps the
        // backup's extension.
        const QString copy = dir.filePath("copy" + name.mid(4));
        const QString readable = dir.filePath(name + ".toml");
        const auto saved = runKdsp({"box", "--tcp", box.tcpEndpoint(), "backup", backup});
        ASSERT_EQ(saved.status, 0) << saved.err.toStdString();
        ASSERT_EQ(runKdsp({"preset", "export", backup, "-o", readable}).status, 0);
        const auto imported = runKdsp({"preset", "import", readable, "-o", copy});
        ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
        EXPECT_EQ(fileContent(copy), fileContent(backup));
    }
}

// The restore file names two music parameters. Reading back a third, eq.1.gain, shows that a
// restore writes only the names it lists.
TEST(Installer, APartialRestoreKeepsTheBoxsOtherValues) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    QTemporaryDir dir;
    const QString change = dir.filePath("change.toml");
    // Values are quoted strings with their units, under a section header, one name per line.
    writeFile(change, "[music]\n\"music.pitch\" = \"3\"\n\"music.left.eq.2.gain\" = \"-1.2dB\"\n");

    const auto restored = runKdsp({"box", "--tcp", box.tcpEndpoint(), "restore", change});
    ASSERT_EQ(restored.status, 0) << restored.err.toStdString();
    const auto get = runKdsp({"box", "--tcp", box.tcpEndpoint(), "get", "music.pitch",
                              "music.left.eq.1.gain", "music.left.eq.2.gain"});
    EXPECT_EQ(get.out, "music.pitch = 3\n"
                       "music.left.eq.1.gain = 6.0dB\n" // the box's own, untouched
                       "music.left.eq.2.gain = -1.2dB\n");
}

TEST(Installer, ARefusedFileNeverReachesTheBox) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.toml");
    writeFile(bad, "[music]\n\"music.pitch\" = \"3\"\n\"music.volume\" = \"1dB\"\n");

    const auto restore = runKdsp({"box", "--tcp", box.tcpEndpoint(), "restore", bad});
    EXPECT_EQ(restore.status, 1);
    EXPECT_TRUE(restore.err.contains("line 3: music.volume: no parameter has this name"))
        << restore.err.toStdString();
    // Invoked at once, this writes a one-box hosts file and runs the fleet restore on the same
    // refused file.
    const auto fleet = [&] {
        const QString hosts = dir.filePath("hosts");
        writeFile(hosts, ("room1 " + box.tcpEndpoint() + "\n").toUtf8());
        return runKdsp({"fleet", hosts, "restore", bad});
    }();
    // The same refusal exits 1 from box restore but 2 from fleet restore.
    EXPECT_EQ(fleet.status, 2);
    // The frame log stays empty across both runs, so neither command sent anything to the box.
    EXPECT_TRUE(box.loggedFrames().isEmpty()) << "nothing may be sent for a refused file";
}

// A stored number outside a parameter's range reaches a box only when the
// installer says so, as `set` would refuse it.
TEST(Installer, ARawNumberOutsideItsRangeNeedsRaw) {
    // A [raw] section holds bare stored numbers. Here 65535 lies outside pitch's -7..7, so a plain
    // restore exits 1 and sends nothing, --raw writes it, and get --raw reads the same number
    // back.
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    QTemporaryDir dir;
    const QString odd = dir.filePath("odd.toml");
    writeFile(odd, "[raw]\n\"music.pitch\" = 65535\n");

    const auto refused = runKdsp({"box", "--tcp", box.tcpEndpoint(), "restore", odd});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "kdsp: " + odd +
                               ": music.pitch: the raw number 65535 lies outside -7..7; restore "
                               "--raw sends it all the same\n");
    EXPECT_TRUE(box.loggedFrames().isEmpty());

    const auto forced = runKdsp({"box", "--tcp", box.tcpEndpoint(), "restore", "--raw", odd});
    ASSERT_EQ(forced.status, 0) << forced.err.toStdString();
    const auto get = runKdsp({"box", "--tcp", box.tcpEndpoint(), "get", "--raw", "music.pitch"});
    EXPECT_EQ(get.out, "music.pitch = 65535\n");
}

// The file has pitch 1 and the box has -2, so only that line is printed, in operand order: file
// value, then box value. Exit 1 means a difference. The JSON run swaps the operands and checks
// only the name.
TEST(Installer, DiffBetweenAFileAndABox) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    QTemporaryDir dir;
    const QString tuning = dir.filePath("tuning.toml");
    writeFile(tuning, "[music]\n\"music.left.eq.1.gain\" = \"6.0dB\"\n\"music.pitch\" = \"1\"\n"
                      "[hint1]\n\"hint1.eq.1.gain\" = \"2.0dB\"\n");

    const auto diff = runKdsp({"diff", tuning, tcp(box)});
    EXPECT_EQ(diff.status, 1) << diff.err.toStdString();
    EXPECT_EQ(diff.out, "[music]\n  music.pitch: 1 -> -2\n");

    const auto json = runKdsp({"diff", "--json", tcp(box), tuning});
    EXPECT_EQ(json.status, 1);
    EXPECT_TRUE(json.out.contains("\"name\" : \"music.pitch\"")) << json.out.toStdString();
}

// Hosts order is room1, room2, bar, room3 after a comment line. The test expects five output rows:
// rows 1, 2 and 4 are the rooms and row 3 is bar, while row 0 is not checked. One failing box
// makes the exit 2, and backups are named after the host names.
TEST(Installer, AVenueWithOneSilentBox) {
    BoxSimProcess rooms({"--boxes", "3"});
    BoxSimProcess silent({"--silent-after", "1"});
    ASSERT_TRUE(rooms.started());
    ASSERT_TRUE(silent.started());
    ASSERT_EQ(rooms.tcpEndpoints().size(), 3);
    QTemporaryDir dir;
    const QString hosts = dir.filePath("venue.hosts");
    writeFile(hosts, ("# the venue\nroom1 " + rooms.tcpEndpoints()[0] + "\nroom2 " +
                      rooms.tcpEndpoints()[1] + "\nbar " + silent.tcpEndpoint() + "\nroom3 " +
                      rooms.tcpEndpoints()[2] + "\n")
                         .toUtf8());

    const QString backups = dir.filePath("backups");
    const auto run = runKdsp({"fleet", hosts, "backup", backups});
    EXPECT_EQ(run.status, 2) << "a box failed";
    const QStringList rows = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 5) << run.out.toStdString();
    for (const int row : {1, 2, 4})
        EXPECT_TRUE(rows[row].contains("wrote ")) << rows[row].toStdString();
    EXPECT_TRUE(rows[3].startsWith("bar ") && rows[3].contains("failed")) << run.out.toStdString();
    EXPECT_EQ(QDir(backups).entryList(QDir::Files),
              (QStringList{"room1.Nddt", "room2.Nddt", "room3.Nddt"}));
    EXPECT_TRUE(run.err.contains("4/4 boxes done, 1 failed"));

    // Every room now matches its own backup; the bar still fails.
    const auto diff = runKdsp({"fleet", hosts, "diff", backups + "/room1.Nddt"});
    EXPECT_EQ(diff.status, 2);
    EXPECT_EQ(diff.out.count("equal"), 3) << diff.out.toStdString();
}

// The laptop's config file names the rooms: commands take a name, or none
// for the room being tuned.
TEST(Installer, RoomsByNameFromTheConfigFile) {
    // XDG_CONFIG_HOME points kdsp at a config file in the temporary folder that maps two names to
    // the boxes and makes room1 the default. KDSP_BOX is removed so the caller's environment plays
    // no part.
    BoxSimProcess rooms({"--boxes", "2"});
    ASSERT_TRUE(rooms.started());
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("kdsp");
    writeFile(dir.filePath("kdsp/config.toml"),
              ("box = \"room1\"\n[boxes]\nroom1 = \"tcp:" + rooms.tcpEndpoints()[0] +
               "\"\nroom2 = \"tcp:" + rooms.tcpEndpoints()[1] + "\"\n")
                  .toUtf8());
    QProcessEnvironment laptop = QProcessEnvironment::systemEnvironment();
    laptop.insert("XDG_CONFIG_HOME", dir.path());
    laptop.remove("KDSP_BOX");

    // With no box named, set goes to room1. Diff then shows room1 at 4 against room2 still at its
    // -2, and a get by name confirms room2 was untouched.
    ASSERT_EQ(test::runKdspIn(laptop, {"box", "set", "music.pitch", "4"}).status, 0);
    const auto diff = test::runKdspIn(laptop, {"diff", "room1", "room2"});
    EXPECT_EQ(diff.status, 1) << diff.err.toStdString();
    EXPECT_EQ(diff.out, "[music]\n  music.pitch: 4 -> -2\n");
    EXPECT_EQ(test::runKdspIn(laptop, {"box", "--box", "room2", "get", "music.pitch"}).out,
              "music.pitch = -2\n");
}

// Exit 0 when every box is equal, 1 when one differs, as diff does; --json
// gives each box's status.
TEST(Installer, AVenueComparedWithAFile) {
    // The tuning's pitch of -2 matches both boxes at first, giving exit 0. After room2 is set to 3
    // the exit is 1, and the JSON output carries a status for each box and no table header.
    BoxSimProcess rooms({"--boxes", "2"});
    ASSERT_TRUE(rooms.started());
    QTemporaryDir dir;
    const QString hosts = dir.filePath("venue.hosts");
    writeFile(hosts,
              ("room1 " + rooms.tcpEndpoints()[0] + "\nroom2 " + rooms.tcpEndpoints()[1] + "\n")
                  .toUtf8());
    const QString tuning = dir.filePath("tuning.toml");
    writeFile(tuning, "[music]\n\"music.pitch\" = \"-2\"\n");

    const auto equal = runKdsp({"fleet", hosts, "diff", tuning});
    EXPECT_EQ(equal.status, 0) << equal.out.toStdString() << equal.err.toStdString();

    ASSERT_EQ(runKdsp({"box", "--tcp", rooms.tcpEndpoints()[1], "set", "music.pitch", "3"}).status,
              0);
    const auto differs = runKdsp({"fleet", "--json", hosts, "diff", tuning});
    EXPECT_EQ(differs.status, 1);
    EXPECT_TRUE(differs.out.contains(R"("box" : "room1")")) << differs.out.toStdString();
    EXPECT_TRUE(differs.out.contains(R"("status" : "done")"));
    EXPECT_TRUE(differs.out.contains(R"("status" : "differs")"));
    EXPECT_FALSE(differs.out.contains("box    result")) << "JSON only";
}

// A backup folder that cannot take files is refused before any box is
// linked, with the folder and the reason.
TEST(Installer, ABackupFolderIsCheckedFirst) {
    // A plain file occupies the backup path. Both that path and a folder beneath it must be
    // refused with exit 2, an error naming the folder and empty stdout. The frame log shows that
    // no box was contacted.
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    QTemporaryDir dir;
    const QString hosts = dir.filePath("venue.hosts");
    writeFile(hosts, ("room1 " + box.tcpEndpoint() + "\n").toUtf8());
    const QString notAFolder = dir.filePath("backups");
    writeFile(notAFolder, "a file where the folder should be");

    for (const QString& folder : {notAFolder, notAFolder + "/sub"}) {
        const auto run = runKdsp({"fleet", hosts, "backup", folder});
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.startsWith("kdsp: fleet: cannot write backups to " + folder + ": "))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_TRUE(box.loggedFrames().isEmpty());
}

} // namespace
} // namespace kdsp
