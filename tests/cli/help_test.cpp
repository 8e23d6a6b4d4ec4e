/*
 * Checks the help and version paths of the command line. A help request as -h, --help or `help
 * COMMAND` must exit ExitOk, leave standard error empty and start standard output with that
 * command's usage line. The main help must list user commands before a "Developer commands:"
 * heading. --version prints "kdsp " plus VersionText, and help on an unknown name is a usage error
 * with one fixed message.
 */
#include "kdsp/version.h"
#include "run_cli.h"

#include <gtest/gtest.h>

namespace kdsp::test {
namespace {

// The cases show help is found even after other options (box --tcp ... -h), and that frame decode
// --help opens with the "frame write" usage, so the frame actions share one text.
TEST(KdspHelp, EachCommandHasItsOwnHelp) {
    struct Case {
        std::vector<std::string> args;
        const char* opening;
    };
    const Case cases[] = {
        {{"--help"}, "usage: kdsp COMMAND"},
        {{"help"}, "usage: kdsp COMMAND"},
        {{"box", "--help"}, "usage: kdsp box [BOX] ACTION"},
        {{"box", "--tcp", "127.0.0.1:1", "-h"}, "usage: kdsp box [BOX] ACTION"},
        {{"help", "box"}, "usage: kdsp box [BOX] ACTION"},
        {{"value", "--help"}, "usage: kdsp value format"},
        {{"frame", "decode", "--help"}, "usage: kdsp frame write"},
        {{"response", "--help"}, "usage: kdsp response TYPE"},
        {{"fft", "-h"}, "usage: kdsp fft N"},
        {{"preset", "--help"}, "usage: kdsp preset dump"},
        {{"devices", "--help"}, "usage: kdsp devices"},
    };
    for (const auto& c : cases) {
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, cli::ExitOk) << c.opening;
        // rfind with start position 0 only tries a match at index 0, so this is a prefix test.
        EXPECT_EQ(result.out.rfind(c.opening, 0), 0u) << result.out;
        EXPECT_EQ(result.err, "");
    }
}

// A user looks for box, fleet and preset; the developer's tools come after,
// under their own heading.
TEST(KdspHelp, UsersCommandsComeFirst) {
    const std::string help = runCli({"--help"}).out;
    const auto developer = help.find("\nDeveloper commands:\n");
    ASSERT_NE(developer, std::string::npos) << help;
    // Each entry is searched as newline, two spaces, name, space, so it matches a line of the
    // command list rather than the word inside other text.
    for (const char* user : {"\n  box ", "\n  devices ", "\n  fleet ", "\n  diff ", "\n  preset ",
                             "\n  params ", "\n  serve "})
        EXPECT_LT(help.find(user), developer) << user;
    for (const char* tool : {"\n  value ", "\n  frame ", "\n  response ", "\n  fft "})
        EXPECT_GT(help.find(tool), developer) << tool;
}

TEST(KdspHelp, VersionNamesTheProgramAndTheBuild) {
    const auto result = runCli({"--version"});
    EXPECT_EQ(result.status, cli::ExitOk);
    EXPECT_EQ(result.out, std::string("kdsp ") + VersionText + "\n");
}

TEST(KdspHelp, HelpOnAnUnknownCommandIsAUsageError) {
    const auto result = runCli({"help", "bogus"});
    EXPECT_EQ(result.status, cli::ExitBadUsage);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "kdsp: no help on 'bogus'; see kdsp --help\n");
}

} // namespace
} // namespace kdsp::test
