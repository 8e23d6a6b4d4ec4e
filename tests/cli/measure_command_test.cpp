/*
 * Tests the measure subcommand against a FakeSoundIo instead of real devices. The fixture calls
 * cli::RunMeasureCommand directly with an empty input stream, captured output streams and the
 * fake, and gives each test its own temporary folder for the response file. The tests cover device
 * listing, a written file read back with measure::ParseResponseText, option checks that must fail
 * before any sweep runs, and failures arranged by changing the fake, which must exit ExitFailed
 * and leave no file. A last test goes through runCli, where measure has no sound devices, so it is
 * a usage error there but still prints help.
 */
#include "../measure/fake_sound_io.h"
#include "cli/measure_command.h"
#include "measure/response_text.h"
#include "run_cli.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace kdsp::test {
namespace {

namespace fs = std::filesystem;

class MeasureCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // A random number in the folder name keeps separate runs apart; create_directories does
        // not fail if the folder already exists.
        dir = fs::temp_directory_path() /
              ("kdsp-measure-cli-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    // remove_all deletes the folder and whatever a test wrote into it.
    void TearDown() override { fs::remove_all(dir); }

    // Uses the fixture's sound object, so settings made on it before the call shape the run, and
    // its counters (runs, lastOutput) can be checked afterwards.
    CliResult run(std::vector<std::string> args) {
        std::istringstream in;
        std::ostringstream out, err;
        const int status = cli::RunMeasureCommand(args, {in, out, err}, sound);
        return {status, out.str(), err.str()};
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        // Reads the whole file as bytes; if the file is absent the stream fails and the result is
        // an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Default-constructed fake; the failure test replaces it with a fresh one for each case.
    FakeSoundIo sound;
    fs::path dir;
};

TEST_F(MeasureCommand, ListsTheDevices) {
    const auto result = run({"--list-devices"});
    EXPECT_EQ(result.status, cli::ExitOk);
    EXPECT_EQ(result.out, "output\tout-1\tSpeakers\t(default)\n"
                          "output\tout-2\tRoom sink\n"
                          "input\tin-1\tMicrophone\t(default)\n");
}

TEST_F(MeasureCommand, WritesTheResponseAndPlotsIt) {
    // --out room must select out-2, the device listed as Room sink, and --average 2 must run
    // exactly two sweeps.
    const auto result = run({"--out", "room", "--sweep", "0.5", "--average", "2", "--smooth", "1/6",
                             "--level", "-6", "-o", path("room.txt")});
    ASSERT_EQ(result.status, cli::ExitOk) << result.err;
    EXPECT_EQ(sound.runs, 2);
    EXPECT_EQ(sound.lastOutput, "out-2");
    EXPECT_NE(result.err.find("measuring from Room sink to Microphone: 2 sweeps of 0.5 s at "
                              "-6.0 dB below full scale"),
              std::string::npos)
        << result.err;
    std::string error;
    const auto response = measure::ParseResponseText(read("room.txt"), error);
    ASSERT_TRUE(response) << error;
    EXPECT_EQ(response->size(), 479u); // 1/48 octave over ten octaves less a bit
    for (const double db : response->db)
        EXPECT_NEAR(db, -6.02, 0.1);
    EXPECT_TRUE(read("room.txt")
                    .starts_with("* kdsp measure: Room sink to Microphone; smoothing "
                                 "1/6; delay 10.0 ms 10.0 ms\n"));
    EXPECT_NE(result.out.find("  1.0 kHz    -6.0 dB |##############################\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("written to " + path("room.txt")), std::string::npos);
}

TEST_F(MeasureCommand, PrintsTheTableWithoutAFile) {
    // Without -o the table itself goes to standard output and must parse, phase included; with no
    // --out, out-1, the device marked (default), is used.
    const auto result = run({"--sweep", "0.5"});
    ASSERT_EQ(result.status, cli::ExitOk) << result.err;
    std::string error;
    const auto response = measure::ParseResponseText(result.out, error);
    ASSERT_TRUE(response) << error;
    EXPECT_TRUE(response->hasPhase());
    EXPECT_EQ(sound.lastOutput, "out-1");
}

// Each bad option must be refused with ExitBadUsage before anything plays. The fake is not reset
// between cases, so sound.runs staying 0 shows that no case ran a sweep.
TEST_F(MeasureCommand, RefusesBadArguments) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-o"}, "-o needs a value"},
        {{"--sweep", "0.1"}, "--sweep takes 0.5 to 60 seconds, not '0.1'"},
        {{"--sweep", "nan"}, "--sweep takes 0.5 to 60 seconds, not 'nan'"},
        {{"--average", "17"}, "--average takes 1 to 16 sweeps, not '17'"},
        {{"--smooth", "1/5x"}, "--smooth takes 1/1 to 1/48, psy or none, not '1/5x'"},
        {{"--level", "3"}, "--level takes -60 to 0 dB below full scale, not '3'"},
        {{"--tail", "0.1"}, "--tail takes 0.5 to 10 seconds, not '0.1'"},
        {{"--list-devices", "--sweep", "1"}, "--list-devices takes no other option"},
    };
    for (const Case& c : cases) {
        const auto result = run(c.args);
        EXPECT_EQ(result.status, cli::ExitBadUsage) << c.error;
        // starts_with lets the message carry more text after the quoted part.
        EXPECT_TRUE(result.err.starts_with(std::string("kdsp: measure: ") + c.error)) << result.err;
        EXPECT_EQ(sound.runs, 0);
    }
}

// A failed measurement says why, exits 1 and leaves no file behind.
TEST_F(MeasureCommand, FailsWithTheReasonAndWritesNothing) {
    // arrange changes a fresh fake; extra adds options to the shared base arguments.
    struct Case {
        void (*arrange)(FakeSoundIo&);
        std::vector<std::string> extra;
        const char* error;
    };
    // A few rows rely on number relations: delivered = 48000 must read as 1000 ms, matching the
    // 48000 Hz rate named in the rate case. goneOnRun = 2 with three sweeps makes the input vanish
    // before the average completes.
    const Case cases[] = {
        {[](FakeSoundIo&) {},
         {"--in", "usb"},
         "no sound input device matches 'usb' (kdsp measure --list-devices shows them)"},
        {[](FakeSoundIo& s) { s.outputDevices.clear(); }, {}, "no sound output device"},
        {[](FakeSoundIo& s) { s.inputDevices.clear(); }, {}, "no sound input device"},
        {[](FakeSoundIo& s) { s.goneOnRun = 2; },
         {"--average", "3"},
         "the sound input device 'Microphone' went away"},
        {[](FakeSoundIo& s) { s.deviceRate = 44100; },
         {},
         "the output device 'Speakers' does not run at 48000 Hz (it runs at 44100 Hz)"},
        {[](FakeSoundIo& s) { s.delivered = 48000; },
         {},
         "the sound input delivered only 1000 of the 3000 ms to record"},
        {[](FakeSoundIo& s) { s.failure = "the sound output device 'Speakers' went away"; },
         {},
         "the sound output device 'Speakers' went away"},
        {[](FakeSoundIo& s) { s.gain = 4.0; },
         {},
         "the input clipped: lower the output level or the input's gain"},
        {[](FakeSoundIo& s) { s.gain = 0.0, s.noise = 0.0; }, {}, "the input heard nothing"},
    };
    for (const Case& c : cases) {
        // Resetting the fake first keeps one case's arrangement from leaking into the next.
        sound = FakeSoundIo{};
        c.arrange(sound);
        // Every case aims at the same room.txt with a short sweep, so the file check below shows
        // that a failed run wrote nothing.
        std::vector<std::string> args{"--sweep", "0.5", "-o", path("room.txt")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto result = run(args);
        EXPECT_EQ(result.status, cli::ExitFailed) << c.error;
        EXPECT_NE(result.err.find(std::string("kdsp: measure: ") + c.error), std::string::npos)
            << result.err;
        EXPECT_FALSE(fs::exists(dir / "room.txt")) << c.error;
    }
}

// runCli gives measure no sound devices, so even --list-devices is a usage error, while --help
// still answers.
TEST(MeasureWithoutSound, IsAUsageError) {
    const auto result = runCli({"measure", "--list-devices"});
    EXPECT_EQ(result.status, cli::ExitBadUsage);
    EXPECT_EQ(result.err, "kdsp: measure: this build has no sound devices\n");
    EXPECT_TRUE(runCli({"measure", "--help"}).out.starts_with("usage: kdsp measure"));
}

} // namespace
} // namespace kdsp::test
