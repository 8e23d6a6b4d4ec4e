/*
 * Runs the fit command through runCli and checks its exit status, stdout, stderr and written
 * files. The fixture writes a synthetic room response, TypicalRoom formatted by
 * FormatResponseText, to room.txt in a fresh temporary directory. Each test points the command at
 * that file with some flags. Printed lines are named values under the chosen output's equaliser,
 * and -o writes the same values as a preset that ParseReadablePreset reads back.
 */
#include "cli/named_values.h"
#include "measure/response_text.h"
#include "presets/readable_preset.h"
#include "run_cli.h"
#include "tests/tune/synthetic_rooms.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace kdsp {
namespace {

namespace fs = std::filesystem;
using test::runCli;

class FitCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // A random suffix gives each test its own directory, which SetUp creates and TearDown
        // removes after every TEST_F.
        dir =
            fs::temp_directory_path() / ("kdsp-fit-cli-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        write("room.txt", measure::FormatResponseText(test::TypicalRoom(), "a test room"));
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        // The whole file is read as bytes; a file that cannot be opened reads as an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void write(const std::string& name, const std::string& content) const {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before the command runs.
        std::ofstream(dir / name, std::ios::binary) << content;
    }

    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    fs::path dir;
};

TEST_F(FitCommand, PrintsTheBandsAndWritesThemAsARestorablePreset) {
    // The command is asked for at most 4 bands against the "house" target, with output written
    // both to stdout and to fit.toml.
    const auto result = runCli({"fit", path("room.txt"), "--output", "main.left", "--bands", "4",
                                "--target", "house", "-o", path("fit.toml")});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto printed = lines(result.out);
    ASSERT_FALSE(printed.empty());
    for (const std::string& line : printed) {
        EXPECT_TRUE(line.starts_with("main.sing.left.eq.")) << line;
        // stoi reads the band number up to the next dot, so "main.sing.left.eq.3.gain" gives 3.
        const int band = std::stoi(line.substr(std::string("main.sing.left.eq.").size()));
        EXPECT_LE(band, 4) << line;
    }
    // The RMS summary goes to stderr, which keeps stdout limited to the value lines.
    EXPECT_NE(result.err.find("RMS"), std::string::npos);

    // The file holds exactly the printed values.
    const auto preset = ParseReadablePreset(read("fit.toml"));
    ASSERT_TRUE(preset.preset) << preset.error;
    auto sortedPrinted = printed;
    std::vector<std::string> sortedDumped;
    // NamedValueLine rebuilds each stored value in the printed form, and sorting both lists makes
    // the comparison ignore order.
    for (const PresetValue& v : preset.preset->values)
        sortedDumped.push_back(cli::NamedValueLine(v.tag, v.value));
    std::sort(sortedPrinted.begin(), sortedPrinted.end());
    std::sort(sortedDumped.begin(), sortedDumped.end());
    EXPECT_EQ(sortedDumped, sortedPrinted);
}

TEST_F(FitCommand, KeepsTheBandsTheUserSet) {
    // The user's preset sets band 2 of main.sing.left, so the fit must leave band 2 out of its
    // output while still using band 1.
    write("mine.toml", "[main]\nsing.left.eq.2.type = \"PEQ\"\nsing.left.eq.2.gain = \"-6dB\"\n");
    const auto result =
        runCli({"fit", path("room.txt"), "--output", "main.left", "--keep", path("mine.toml")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.find("main.sing.left.eq.2."), std::string::npos);
    EXPECT_NE(result.out.find("main.sing.left.eq.1."), std::string::npos);
}

TEST_F(FitCommand, NamesTheEqualiserInEveryAcceptedSpelling) {
    // An output name combined with --mode selects the equaliser prefix; for example, "sub" with
    // "disco" gives "sub.disco.", while "music.left" ignores the mode.
    const struct {
        const char* output;
        const char* mode;
        const char* prefix;
    } cases[] = {
        {"main.right", "sing", "main.sing.right."},
        {"sub", "disco", "sub.disco."},
        {"main.disco.left", "sing", "main.disco.left."},
        {"music.left", "sing", "music.left."},
    };
    for (const auto& c : cases) {
        const auto result = runCli(
            {"fit", path("room.txt"), "--output", c.output, "--mode", c.mode, "--bands", "1"});
        ASSERT_EQ(result.status, 0) << c.output << result.err;
        EXPECT_TRUE(result.out.starts_with(c.prefix)) << c.output << ": " << result.out;
    }
}

TEST_F(FitCommand, RefusesBadArgumentsAndFiles) {
    write("bad.txt", "100 1\n50 2\n");
    // Argument errors end with status 2 and file errors with status 1. In both cases nothing may
    // appear on stdout, and stderr must contain the given words.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"fit", path("room.txt")}, 2, "--output"},
        {{"fit", path("room.txt"), "--output", "kitchen"}, 2, "no equaliser"},
        {{"fit", path("room.txt"), "--output", "center", "--bands", "0"}, 2, "--bands"},
        {{"fit", path("room.txt"), "--output", "center", "--max-boost", "x"}, 2, "--max-boost"},
        {{"fit", path("room.txt"), "--output", "center", "--range", "900-100"}, 2, "--range"},
        {{"fit", path("room.txt"), "--output", "center", "-o", path("a.Nddt")}, 2, ".toml"},
        {{"fit", path("room.txt"), path("room.txt"), "--output", "center"}, 2, "one"},
        {{"fit", path("room.txt"), "--output"}, 2, "needs a value"},
        {{"fit", path("none.txt"), "--output", "center"}, 1, "cannot read"},
        {{"fit", path("bad.txt"), "--output", "center"}, 1, "line 2"},
        {{"fit", path("room.txt"), "--output", "center", "--target", path("bad.txt")}, 1, "line 2"},
    };
    for (const auto& c : cases) {
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, c.status) << c.args.back();
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

} // namespace
} // namespace kdsp
