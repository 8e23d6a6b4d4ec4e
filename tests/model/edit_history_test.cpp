/*
 * Tests `EditHistory`, an undo and redo list of steps. `record` takes the changes made (tag, value
 * before, value after) together with a tick. Changes to one parameter arriving within the quiet
 * time join a single step. `undo` returns writes of the earlier values, last change first, and
 * `redo` returns the later values. `seal` closes the current step, `clear` forgets both
 * directions, and a step limit drops the oldest steps.
 */
#include "model/edit_history.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kdsp {
namespace {

// Two parameters on `PageMusic`, at slots 24 and 23.
constexpr Tag Gain3 = makeTag(PageMusic, 24);
constexpr Tag Freq3 = makeTag(PageMusic, 23);

struct Edit {
    Tag tag;
    std::int32_t before;
    std::int32_t after;
    std::int64_t tick;
};

// Which steps a run of single edits leaves, as the writes each undo sends
// (last step first).
std::vector<std::vector<ParameterWrite>> undoAll(const std::vector<Edit>& edits,
                                                 std::int64_t quietTicks = 10) {
    EditHistory history(quietTicks);
    for (const Edit& e : edits)
        history.record({{e.tag, e.before, e.after}}, e.tick);
    std::vector<std::vector<ParameterWrite>> undone;
    // Undoing until nothing is left gathers the steps newest first.
    while (history.canUndo())
        undone.push_back(history.undo());
    return undone;
}

TEST(EditHistory, ConsecutiveChangesOfOneParameterFormOneStep) {
    struct Case {
        std::string what;
        std::vector<Edit> edits;
        std::vector<std::vector<ParameterWrite>> undone;
    };
    // With a quiet time of 10, changes 10 ticks apart merge and 11 apart split. A change to
    // another parameter in between also splits. A merged step that ends where it began is dropped
    // altogether.
    const Case cases[] = {
        {"a drag of one bar",
         {{Gain3, 60, 61, 0}, {Gain3, 61, 63, 1}, {Gain3, 63, 66, 2}},
         {{{Gain3, 60}}}},
        {"wheel steps within the quiet time",
         {{Gain3, 60, 61, 0}, {Gain3, 61, 62, 10}},
         {{{Gain3, 60}}}},
        {"a pause longer than the quiet time",
         {{Gain3, 60, 61, 0}, {Gain3, 61, 62, 11}},
         {{{Gain3, 61}}, {{Gain3, 60}}}},
        {"another parameter between",
         {{Gain3, 60, 61, 0}, {Freq3, 40, 41, 1}, {Gain3, 61, 62, 2}},
         {{{Gain3, 61}}, {{Freq3, 40}}, {{Gain3, 60}}}},
        {"a drag back to where it began leaves nothing",
         {{Gain3, 60, 64, 0}, {Gain3, 64, 60, 1}},
         {}},
        {"a change to the same value is no step", {{Gain3, 60, 60, 0}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(undoAll(c.edits), c.undone) << c.what;
}

TEST(EditHistory, UndoAndRedoWalkTheSteps) {
    EditHistory history;
    history.record({{Gain3, 60, 70}}, 0);
    // Changes recorded together form one step, which starts 100 ticks after the first.
    history.record({{Freq3, 40, 50}, {Gain3, 70, 75}}, 100);

    EXPECT_EQ(history.undo(), (std::vector<ParameterWrite>{{Gain3, 70}, {Freq3, 40}}))
        << "a step of several changes is undone last change first";
    EXPECT_EQ(history.undo(), (std::vector<ParameterWrite>{{Gain3, 60}}));
    EXPECT_FALSE(history.canUndo());
    // Undo with nothing left returns an empty list; redo at 746 does the same.
    EXPECT_TRUE(history.undo().empty());
    EXPECT_EQ(history.redo(), (std::vector<ParameterWrite>{{Gain3, 70}}));
    EXPECT_EQ(history.redo(), (std::vector<ParameterWrite>{{Freq3, 50}, {Gain3, 75}}));
    EXPECT_FALSE(history.canRedo());
    EXPECT_TRUE(history.redo().empty());
}

TEST(EditHistory, AfterAnUndoTheNextChangeIsANewStepAndForgetsTheRedo) {
    EditHistory history;
    history.record({{Gain3, 60, 61}}, 0);
    history.record({{Gain3, 61, 62}}, 1);
    history.undo();
    // Recorded one tick later and on the same tag, this still starts a new step because an undo
    // came between, and the redo is lost.
    history.record({{Gain3, 60, 65}}, 2);
    EXPECT_FALSE(history.canRedo());
    // This change merges with the one at tick 2, so the single undo restores 60.
    history.record({{Gain3, 65, 66}}, 3);
    EXPECT_EQ(history.undo(), (std::vector<ParameterWrite>{{Gain3, 60}}));

    history.record({{Gain3, 60, 61}}, 4);
    // After `seal`, the next change of the same tag one tick later starts a new step.
    history.seal();
    history.record({{Gain3, 61, 62}}, 5);
    EXPECT_EQ(history.undo(), (std::vector<ParameterWrite>{{Gain3, 61}})) << "sealed";
}

TEST(EditHistory, ClearForgetsBothWaysAndTheLimitDropsTheOldest) {
    // A quiet time of 0 and at most two steps: the third record drops the first step.
    EditHistory history(0, 2);
    history.record({{Gain3, 1, 2}}, 0);
    history.record({{Freq3, 1, 2}}, 10);
    history.record({{Gain3, 2, 3}}, 20);
    EXPECT_EQ(history.undo(), (std::vector<ParameterWrite>{{Gain3, 2}}));
    EXPECT_EQ(history.undo(), (std::vector<ParameterWrite>{{Freq3, 1}}));
    EXPECT_FALSE(history.canUndo()) << "the first step was dropped";

    history.clear();
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.canUndo());
}

} // namespace
} // namespace kdsp
