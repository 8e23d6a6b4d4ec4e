#include "link/remote_edits.h"
#include "model/parameter_catalogue.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace kdsp {
namespace {

TEST(NamedWriteOf, NamesCataloguedSlotsAndNumbersTheRest) {
    const Parameter* gain = Parameters().find("music.left.eq.3.gain");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(NamedWriteOf(gain->tag, 77), (NamedWrite{"music.left.eq.3.gain", 77}));
    // A slot past every page's parameters.
    EXPECT_EQ(NamedWriteOf(makeTag(29, 164), -5), (NamedWrite{"29:164", -5}));
}

// One parameter: the console's writes, the daemon's pushes and answers in
// the order they arrive, and what the console shows when the last answer
// comes.
struct Step {
    enum Kind { Send, Push, Answer, Refuse } kind;
    std::int32_t value;
};
struct OrderCase {
    const char* name;
    std::vector<Step> steps;
    std::optional<std::int32_t> shown; // by the last answer
    std::vector<std::int32_t> shownAtOnce;
};

class RemoteEditsOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(RemoteEditsOrder, ShowsTheDaemonsLatestWithoutPullingBackAnEdit) {
    const Tag tag = makeTag(PageMusic, 20);
    RemoteEdits edits;
    std::optional<std::int32_t> shown;
    std::vector<std::int32_t> shownAtOnce;
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
        case Step::Send:
            edits.send(tag, step.value);
            break;
        case Step::Push:
            if (edits.pushed(tag, step.value))
                shownAtOnce.push_back(step.value);
            break;
        case Step::Answer:
        case Step::Refuse:
            shown = edits.answered(tag, step.value, step.kind == Step::Answer);
            break;
        }
    }
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_EQ(shownAtOnce, GetParam().shownAtOnce);
    EXPECT_FALSE(edits.sending(tag));
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    Table, RemoteEditsOrder,
    ::testing::Values(
        OrderCase{"echo_before_answer", {{S::Send, 5}, {S::Push, 5}, {S::Answer, 5}}, 5, {}},
        OrderCase{"answer_before_echo", {{S::Send, 5}, {S::Answer, 5}, {S::Push, 5}}, {}, {5}},
        // Another client wrote before the console: its value is older.
        OrderCase{"older_push_dropped", {{S::Send, 5}, {S::Push, 9}, {S::Answer, 5}}, {}, {}},
        // Another client wrote after the console: its value wins.
        OrderCase{
            "later_push_wins", {{S::Send, 5}, {S::Push, 5}, {S::Push, 9}, {S::Answer, 5}}, 9, {}},
        // A drag: the earlier values' echoes come back while later ones
        // are on their way, and none of them is shown.
        OrderCase{"drag",
                  {{S::Send, 1},
                   {S::Send, 2},
                   {S::Push, 1},
                   {S::Answer, 1},
                   {S::Send, 3},
                   {S::Push, 2},
                   {S::Answer, 2},
                   {S::Push, 3},
                   {S::Answer, 3}},
                  3,
                  {}},
        OrderCase{"refused_shows_the_daemons", {{S::Send, 5}, {S::Push, 9}, {S::Refuse, 5}}, 9, {}},
        OrderCase{"refused_alone", {{S::Send, 5}, {S::Refuse, 5}}, {}, {}},
        OrderCase{"nothing_on_its_way", {{S::Push, 4}, {S::Push, 6}}, {}, {4, 6}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RemoteEdits, KeepsWhatNoDaemonTookUntilSentAgain) {
    RemoteEdits edits;
    const Tag a = makeTag(PageMusic, 20);
    const Tag b = makeTag(PageMusic, 21);
    edits.keep(a, 1);
    edits.keep(a, 2); // the newest of a parameter
    edits.send(b, 7);
    edits.answered(b, 7, false);
    EXPECT_EQ(edits.unsent(), (std::map<Tag, std::int32_t>{{a, 2}, {b, 7}}));
    edits.send(a, 3); // sent again: no longer kept
    EXPECT_EQ(edits.unsent(), (std::map<Tag, std::int32_t>{{b, 7}}));
    EXPECT_EQ(edits.onTheirWay(), 1);
    EXPECT_EQ(edits.takeUnsent(), (std::map<Tag, std::int32_t>{{b, 7}}));
    EXPECT_TRUE(edits.unsent().empty());
}

TEST(RemoteEdits, AFreshImageReplacesWaitingPushes) {
    RemoteEdits edits;
    const Tag tag = makeTag(PageMusic, 20);
    edits.send(tag, 5);
    edits.pushed(tag, 5);
    edits.pushed(tag, 9);
    edits.forgetPushes();
    EXPECT_EQ(edits.answered(tag, 5, true), std::nullopt);
}

} // namespace
} // namespace kdsp
