/*
 * Tests the params listing through runCli. The generated part of docs/parameters.md must equal the
 * current `params --markdown` output. A pattern lists one line per matching parameter with name,
 * address, kind, range, unit and caption. --json prints an array with per-parameter fields, and
 * misuse gives status 2 with one error line.
 */
#include "run_cli.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kdsp::test {
namespace {

// The committed table is what the catalogue says today.
TEST(ParamsCommand, DocsParametersIsUpToDate) {
    // KDSP_SOURCE_DIR must be a string literal, since it is joined to the path by literal
    // concatenation.
    std::ifstream file(KDSP_SOURCE_DIR "/docs/parameters.md");
    ASSERT_TRUE(file) << "docs/parameters.md is missing";
    std::stringstream whole;
    whole << file.rdbuf();
    const std::string text = whole.str();
    const std::string marker = "<!-- generated: kdsp params --markdown -->\n";
    const auto at = text.find(marker);
    ASSERT_NE(at, std::string::npos) << "docs/parameters.md lost its generated-table marker";

    const auto run = runCli({"params", "--markdown"});
    ASSERT_EQ(run.status, 0);
    // Everything after the marker, up to the end of the file, must match the output; text before
    // the marker is free. EXPECT_TRUE on == prints only the hint, not both whole texts.
    EXPECT_TRUE(text.substr(at + marker.size()) == run.out)
        << "docs/parameters.md is out of date: rewrite its table with kdsp params --markdown";
}

TEST(ParamsCommand, ListsNameAddressKindRangeUnitAndCaption) {
    const auto run = runCli({"params", "music.left.eq.3.g*"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "music.left.eq.3.gain  0:22  gain  -24.0dB..12.0dB  dB  EQ 3 Gain\n");

    const auto several = runCli({"params", "system.volume.*"});
    EXPECT_EQ(several.status, 0);
    // system.volume.* must match ten parameters, one line each.
    EXPECT_EQ(std::count(several.out.begin(), several.out.end(), '\n'), 10);
}

TEST(ParamsCommand, JsonDescribesEachParameter) {
    const auto run = runCli({"params", "deq.1.eq.gain", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* field :
         {R"("name" : "deq.1.eq.gain")", R"("lower" : 60)", R"("lower_text" : "-12.0dB")",
          R"("unit" : "dB")", R"("caption_zh" : "动态均衡1增益")", R"("page" : 2)"})
        EXPECT_NE(run.out.find(field), std::string::npos) << field << " in " << run.out;
    EXPECT_EQ(run.out.front(), '[');
}

TEST(ParamsCommand, BadArgumentsGiveOneLineAndStatusTwo) {
    // The cases are: a pattern with no match, two output formats at once, an unknown flag, and two
    // patterns.
    const std::vector<std::vector<std::string>> cases = {
        {"params", "no.such.*"},
        {"params", "--json", "--markdown"},
        {"params", "--csv"},
        {"params", "a*", "b*"},
    };
    for (const auto& args : cases) {
        const auto run = runCli(args);
        EXPECT_EQ(run.status, 2) << args[1];
        EXPECT_TRUE(run.out.empty()) << args[1];
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

} // namespace
} // namespace kdsp::test
