/*
 * Tests the preset and diff commands end to end through runCli, each test in its own temporary
 * folder. Files are made with `preset write`, which reads PAGE:SLOT=VALUE lines given as the
 * second runCli argument. A .Nddt file carries start-up values for slots not given, and a .EQdt
 * hint file holds only hint pages. Other tests cover check and dump on damaged files, export to
 * TOML and import back byte for byte, diffs between files and TOML, and refused or failed writes
 * that leave old files unchanged and create no new ones.
 */
#include "run_cli.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace kdsp {
namespace {

namespace fs = std::filesystem;
using test::runCli;

class PresetCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kdsp-preset-cli-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The unnamed stream is closed when the statement ends, so the content is on disk before the
    // next line runs.
    void write(const std::string& name, const std::string& content) const {
        std::ofstream(dir / name, std::ios::binary) << content;
    }

    fs::path dir;
};

TEST_F(PresetCommand, WrittenFilesCheckAndDumpTheirValues) {
    ASSERT_EQ(runCli({"preset", "write", path("a.Nddt")}, "0:3=9\n8:30=150\n").status, 0);
    EXPECT_EQ(runCli({"preset", "check", path("a.Nddt")}).out, "ok\n");
    const std::string dump = runCli({"preset", "dump", path("a.Nddt")}).out;
    EXPECT_NE(dump.find("\n0:3=9\n"), std::string::npos);
    EXPECT_NE(dump.find("\n8:30=150\n"), std::string::npos);
    // 0:7 was never written, yet it dumps as 360: that comes from the start-up values.
    EXPECT_NE(dump.find("\n0:7=360\n"), std::string::npos) << "start-up values fill the rest";

    ASSERT_EQ(runCli({"preset", "write", path("h.EQdt")}, "23:3=100\n").status, 0);
    const std::string hint = runCli({"preset", "dump", path("h.EQdt")}).out;
    EXPECT_NE(hint.find("23:3=100\n"), std::string::npos);
    EXPECT_EQ(hint.find("0:3="), std::string::npos) << "a hint file holds the hint pages only";
}

TEST_F(PresetCommand, DumpWithNamesShowsNamesAndTexts) {
    // 8:28=999 lies outside its range but write accepts it; dump --names then shows the number
    // with its range. check takes no --names and gives status 2.
    ASSERT_EQ(runCli({"preset", "write", path("a.Nddt")}, "0:22=137\n0:87=5\n8:28=999\n").status,
              0);
    const std::string dump = runCli({"preset", "dump", "--names", path("a.Nddt")}).out;
    EXPECT_NE(dump.find("\nmusic.left.eq.3.gain = 3.4dB\n"), std::string::npos);
    EXPECT_NE(dump.find("\n0:87 = 5\n"), std::string::npos) << "a slot without a name";
    EXPECT_NE(dump.find("\nmain.sing.left.eq.2.gain = 999 (outside -24.0dB..12.0dB)\n"),
              std::string::npos);
    EXPECT_EQ(runCli({"preset", "check", "--names", path("a.Nddt")}).status, 2);
}

TEST_F(PresetCommand, CheckNamesWhyAFileCannotBeLoaded) {
    // An empty input still writes a valid file. The damaged copies below are made from it: cut to
    // half length, first two bytes replaced, empty, and the same bytes under a .EQdt name.
    ASSERT_EQ(runCli({"preset", "write", path("good.Nddt")}, "").status, 0);
    const std::string good = read("good.Nddt");
    write("truncated.Nddt", good.substr(0, good.size() / 2));
    write("garbled.Nddt", "ZZ" + good.substr(2));
    write("empty.Nddt", "");
    write("whole.EQdt", good); // the other kind's header

    // A folder with a preset's name, so opening it fails as a directory.
    fs::create_directories(dir / "folder.Nddt");

    struct Case {
        const char* file;
        // % stands for the file's path and is replaced before comparing.
        std::string why; // after the path
    } cases[] = {
        {"missing.Nddt", "cannot read %: No such file or directory"},
        {"folder.Nddt", "cannot read %: Is a directory"},
        {"truncated.Nddt", "%: Data file is corrupted!"},
        {"garbled.Nddt", "%: Data file is corrupted!"},
        {"empty.Nddt", "%: Data file is corrupted!"},
        {"whole.EQdt", "%: File format error!"},
    };
    for (const auto& c : cases) {
        std::string message = c.why;
        message.replace(message.find('%'), 1, path(c.file));
        const auto check = runCli({"preset", "check", path(c.file)});
        // check reports the reason on standard output with status 1; dump reports the same reason
        // on standard error after "kdsp: ", with nothing on standard output.
        EXPECT_EQ(check.status, 1) << c.file;
        EXPECT_EQ(check.out, message + "\n") << c.file;
        const auto dump = runCli({"preset", "dump", path(c.file)});
        EXPECT_EQ(dump.status, 1) << c.file;
        EXPECT_EQ(dump.out, "") << c.file;
        EXPECT_EQ(dump.err, "kdsp: " + message + "\n") << c.file;
    }
}

TEST_F(PresetCommand, BadArguments) {
    // Each list breaks one rule: a missing operand, a wrong file extension for the action, an
    // unknown action, an extra argument, an unknown flag, a missing -o, or an output with the
    // wrong extension.
    const std::vector<std::vector<std::string>> bad = {
        {"preset"},
        {"preset", "check"},
        {"preset", "check", path("a.txt")},
        {"preset", "load", path("a.Nddt")},
        {"preset", "check", path("a.Nddt"), "extra"},
        {"preset", "export", path("a.toml")},
        {"preset", "export", path("a.Nddt"), "-x", path("a.toml")},
        {"preset", "import", path("a.toml")},
        {"preset", "import", path("a.toml"), "-o", path("a.txt")},
        {"preset", "export", path("a.Nddt"), "-o", path("a.txt")},
        {"preset", "export", path("a.Nddt"), "-o", path("a.Nddt")},
    };
    for (const auto& args : bad)
        EXPECT_EQ(runCli(args).status, 2);
    // 0:165 lies past the page and "3=1" has no page; neither input may create the file, as the
    // check below shows.
    EXPECT_EQ(runCli({"preset", "write", path("a.Nddt")}, "0:165=1\n").status, 2);
    EXPECT_EQ(runCli({"preset", "write", path("a.Nddt")}, "3=1\n").status, 2);
    EXPECT_FALSE(fs::exists(dir / "a.Nddt"));
}

TEST_F(PresetCommand, ExportThenImportGivesTheSameFile) {
    ASSERT_EQ(runCli({"preset", "write", path("a.Nddt")}, "0:22=137\n21:1=0\n10:12=30\n").status,
              0);
    ASSERT_EQ(runCli({"preset", "write", path("h.EQdt")}, "23:3=100\n").status, 0);
    for (const std::string name : {"a.Nddt", "h.EQdt"}) {
        SCOPED_TRACE(name);
        // "a.Nddt" becomes "copy.Nddt" and "h.EQdt" becomes "copy.EQdt", so each kind round-trips
        // into a file of the same kind.
        const std::string copy = "copy" + name.substr(1);
        ASSERT_EQ(runCli({"preset", "export", path(name), "-o", path("r.toml")}).status, 0);
        const auto import = runCli({"preset", "import", path("r.toml"), "-o", path(copy)});
        ASSERT_EQ(import.status, 0) << import.err;
        EXPECT_EQ(read(copy), read(name));
    }
    // Without -o the export goes to standard output; a line there starts with the key
    // left.eq.3.gain.
    const auto shown = runCli({"preset", "export", path("a.Nddt")});
    EXPECT_NE(shown.out.find("\nleft.eq.3.gain "), std::string::npos);
}

TEST_F(PresetCommand, APartialImportKeepsTheStartUpValues) {
    // Setting only music.pitch to "3" must give the same bytes as writing 0:3=10, so an import
    // keeps start-up values for every key it does not name.
    write("p.toml", "[music]\n\"music.pitch\" = \"3\"\n");
    ASSERT_EQ(runCli({"preset", "import", path("p.toml"), "-o", path("p.Nddt")}).status, 0);
    ASSERT_EQ(runCli({"preset", "write", path("s.Nddt")}, "0:3=10\n").status, 0);
    EXPECT_EQ(read("p.Nddt"), read("s.Nddt"));
}

TEST_F(PresetCommand, ARefusedImportWritesNothing) {
    ASSERT_EQ(runCli({"preset", "write", path("old.Nddt")}, "0:3=9\n").status, 0);
    const std::string old = read("old.Nddt");
    write("bad.toml", "[music]\n\"music.pitch\" = \"3\"\n\"music.left.eq.1.gain\" = \"13dB\"\n");
    for (const std::string target : {"old.Nddt", "new.Nddt"}) {
        const auto import = runCli({"preset", "import", path("bad.toml"), "-o", path(target)});
        EXPECT_EQ(import.status, 1);
        EXPECT_EQ(import.err, "kdsp: " + path("bad.toml") +
                                  ": line 3: music.left.eq.1.gain: '13dB' is outside "
                                  "-24.0dB..12.0dB\n");
    }
    EXPECT_EQ(read("old.Nddt"), old);
    EXPECT_FALSE(fs::exists(dir / "new.Nddt"));
    // A missing input file exits 1, not the usage status 2.
    EXPECT_EQ(runCli({"preset", "import", path("none.toml"), "-o", path("new.Nddt")}).status, 1);
    EXPECT_EQ(runCli({"preset", "export", path("none.Nddt")}).status, 1);
}

TEST_F(PresetCommand, DiffShowsDifferingParametersByBlock) {
    // 137 at 0:22 reads as 3.4dB, so a.Nddt equals p.toml: status 0 and no output. b.Nddt differs
    // in two slots, listed under their blocks with status 1.
    ASSERT_EQ(runCli({"preset", "write", path("a.Nddt")}, "0:22=137\n").status, 0);
    ASSERT_EQ(runCli({"preset", "write", path("b.Nddt")}, "0:22=130\n3:2=5\n").status, 0);
    write("p.toml", "[music]\n\"music.left.eq.3.gain\" = \"3.4dB\"\n");

    const auto same = runCli({"diff", path("a.Nddt"), path("p.toml")});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "");

    const auto different = runCli({"diff", path("a.Nddt"), path("b.Nddt")});
    EXPECT_EQ(different.status, 1);
    EXPECT_EQ(different.out, "[music]\n  music.left.eq.3.gain: 3.4dB -> 2.0dB\n"
                             "[mic1]\n  mic1.gate.threshold: -90dB -> -85dB\n");

    // The JSON form also exits 1 when the sides differ.
    const auto json = runCli({"diff", "--json", path("p.toml"), path("b.Nddt")});
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.out.find("\"equal\" : false"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"b_text\" : \"2.0dB\""), std::string::npos) << json.out;
}

TEST_F(PresetCommand, DiffErrorsExitWithTwo) {
    ASSERT_EQ(runCli({"preset", "write", path("a.Nddt")}, "").status, 0);
    write("bad.toml", "[music]\n\"music.pitch\" = \"99\"\n");
    // Too few operands, a missing file, a TOML value out of range, and a box address in a build
    // without a link all exit 2.
    const std::vector<std::vector<std::string>> bad = {
        {"diff", path("a.Nddt")},
        {"diff", path("a.Nddt"), path("none.Nddt")},
        {"diff", path("a.Nddt"), path("bad.toml")},
        {"diff", path("a.Nddt"), "tcp:127.0.0.1:9"}, // no link in this build
    };
    for (const auto& args : bad)
        EXPECT_EQ(runCli(args).status, 2) << args.back();
    const auto noPort = runCli({"diff", path("a.Nddt"), "tcp:nohost"});
    EXPECT_EQ(noPort.status, 2);
    EXPECT_EQ(noPort.err, "kdsp: diff: 'tcp:nohost' is not a box address: tcp:HOST:PORT with a "
                          "port 1..65535, or serial:DEVICE\n");
}

// An export must never replace the preset it reads, whatever name it is
// given; the input stays as it was.
TEST_F(PresetCommand, ExportNeverOverwritesItsOwnInput) {
    ASSERT_EQ(runCli({"preset", "write", path("keep.Nddt")}, "0:3=9\n").status, 0);
    const std::string kept = read("keep.Nddt");
    EXPECT_EQ(runCli({"preset", "export", path("keep.Nddt"), "-o", path("keep.Nddt")}).status, 2);
    // The hard link gives keep.toml the same file as keep.Nddt under another name, so the refusal
    // must hold even when the path strings differ.
    fs::create_hard_link(dir / "keep.Nddt", dir / "keep.toml");
    const auto linked = runCli({"preset", "export", path("keep.Nddt"), "-o", path("keep.toml")});
    EXPECT_EQ(linked.status, 2);
    EXPECT_NE(linked.err.find("its own input"), std::string::npos) << linked.err;
    EXPECT_EQ(read("keep.Nddt"), kept);
}

TEST_F(PresetCommand, ExportIsTheSameBytesEveryTimeUnlessADateIsAskedFor) {
    ASSERT_EQ(runCli({"preset", "write", path("a.Nddt")}, "0:22=137\n").status, 0);
    // Two plain exports must match byte for byte and contain no date line; only --date adds one.
    const auto first = runCli({"preset", "export", path("a.Nddt")});
    const auto second = runCli({"preset", "export", path("a.Nddt")});
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.out.find("date"), std::string::npos);
    const auto dated = runCli({"preset", "export", "--date", path("a.Nddt")});
    EXPECT_NE(dated.out.find("\ndate = 20"), std::string::npos) << dated.out;
}

// A folder as standard input opens and then fails every read; Windows
// refuses such a redirection before the program starts.
#ifndef _WIN32
TEST_F(PresetCommand, WriteRefusesInputThatCannotBeRead) {
    std::ifstream folder(dir, std::ios::binary); // reads fail: it is a folder
    std::ostringstream out, err;
    const std::vector<std::string> args = {"preset", "write", path("x.Nddt")};
    // Run is called directly so that standard input can be a stream on the folder; status 1 and no
    // created file are expected.
    EXPECT_EQ(cli::Run(args, {folder, out, err}), 1);
    EXPECT_EQ(err.str(), "kdsp: cannot read standard input: Is a directory\n");
    EXPECT_FALSE(fs::exists(dir / "x.Nddt"));
}
#endif

TEST_F(PresetCommand, AFailedWriteNamesTheFileAndTheReason) {
    write("p.toml", "[music]\n\"music.pitch\" = \"3\"\n");
    ASSERT_EQ(runCli({"preset", "write", path("a.Nddt")}, "").status, 0);
    // The folder "missing" does not exist, so each command fails to create its output and must
    // name that file and the system's reason.
    const std::string missing = path("missing/out");
    const struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string file;
    } cases[] = {
        {{"preset", "write", missing + ".Nddt"}, "", missing + ".Nddt"},
        {{"preset", "import", path("p.toml"), "-o", missing + ".Nddt"}, "", missing + ".Nddt"},
        {{"preset", "export", path("a.Nddt"), "-o", missing + ".toml"}, "", missing + ".toml"},
    };
    for (const Case& c : cases) {
        const auto run = runCli(c.args, c.input);
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_EQ(run.err, "kdsp: cannot write " + c.file + ": No such file or directory\n");
    }
}

} // namespace
} // namespace kdsp
