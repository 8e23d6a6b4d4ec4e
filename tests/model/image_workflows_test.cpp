// What A/B, the unsaved mark and the undo recorder make of the console's
// image: the differing writes, the two kept tunings and the steps recorded
// from commits.
#include "model/ab_slots.h"
#include "model/commit_recorder.h"
#include "model/image_diff.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kdsp {
namespace {

// DifferingWrites below shows how the scopes treat these tags: MusicGain3 and HintGain are in
// every scope, MasterVolume is in Settings and Edits, LrLocked is only in Edits, and ModeRecall,
// EqReset and music slot 160 are in none.
constexpr Tag MusicGain3 = makeTag(PageMusic, 24);
constexpr Tag MasterVolume = makeTag(PageVolume, 0);
constexpr Tag HintGain = makeTag(PageHint, 12);
constexpr Tag ModeRecall = makeTag(PageSystem, 2);
constexpr Tag EqReset = makeTag(PageEqReset, 0);
constexpr Tag LrLocked = makeTag(PageSystem, 3);

// Only `to` is written, with each listed tag set to 7. A scope's result therefore lists exactly
// the listed addresses it covers, each with 7, in the order the expected vectors give.
TEST(DifferingWrites, TakeOnlyTheScopesAddresses) {
    PageTable from;
    PageTable to;
    for (Tag tag : {MusicGain3, MasterVolume, HintGain, ModeRecall, EqReset, LrLocked,
                    makeTag(PageMusic, 160)})
        to.setValue(tag, 7);
    struct Case {
        ImageScope scope;
        std::vector<ParameterWrite> writes;
    };
    const Case cases[] = {
        {ImageScope::Edits, {{MusicGain3, 7}, {HintGain, 7}, {MasterVolume, 7}, {LrLocked, 7}}},
        {ImageScope::Settings, {{MusicGain3, 7}, {HintGain, 7}, {MasterVolume, 7}}},
        {ImageScope::Tuning, {{MusicGain3, 7}, {HintGain, 7}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DifferingWrites(from, to, c.scope), c.writes) << static_cast<int>(c.scope);
    // An image compared with itself differs nowhere, so the result is empty.
    EXPECT_TRUE(DifferingWrites(to, to, ImageScope::Settings).empty());
}

// The images for the A/B tests differ only in the music gain and the master volume, and the volume
// defaults to 0.
PageTable imageWith(std::int32_t gain, std::int32_t volume = 0) {
    PageTable image;
    image.setValue(MusicGain3, gain);
    image.setValue(MasterVolume, volume);
    return image;
}

// The first press of A stores the image and sends nothing. Pressing B leaves A holding the image
// as it was on leaving (65), and because B is empty, B takes that image too. Going back to A with
// the gain at 70 and the volume at 3 stores that image into B and sends only the gain that differs
// from A.
TEST(AbSlots, SwitchingSendsWhatDiffersAndKeepsTheEditsOfTheSlotLeft) {
    AbSlots ab;
    EXPECT_FALSE(ab.active());
    EXPECT_TRUE(ab.press(AbSlots::A, imageWith(60)).empty()) << "an empty slot keeps the image";
    EXPECT_EQ(ab.active(), AbSlots::A);
    EXPECT_TRUE(ab.press(AbSlots::B, imageWith(65)).empty()) << "B kept; A keeps 65 too";
    EXPECT_EQ(ab.active(), AbSlots::B);

    // Tuned B to 70 with the volume at 3; back to A.
    EXPECT_EQ(ab.press(AbSlots::A, imageWith(70, 3)),
              (std::vector<ParameterWrite>{{MusicGain3, 65}}))
        << "the master volume is not switched";
    EXPECT_EQ(ab.active(), AbSlots::A);
    // B now holds 70, from when it was left, so switching back sends 70.
    EXPECT_EQ(ab.press(AbSlots::B, imageWith(65, 3)),
              (std::vector<ParameterWrite>{{MusicGain3, 70}}));
    EXPECT_TRUE(ab.press(AbSlots::B, imageWith(71)).empty()) << "the active slot: nothing to send";
    // A still holds 65, which differs from 71, so the gain is sent.
    EXPECT_EQ(ab.press(AbSlots::A, imageWith(71)), (std::vector<ParameterWrite>{{MusicGain3, 65}}));
}

TEST(AbSlots, AReplacedImageBelongsToNeitherSlot) {
    AbSlots ab;
    ab.press(AbSlots::A, imageWith(60));
    ab.press(AbSlots::B, imageWith(60));
    // imageReplaced leaves no slot active but keeps what both slots hold.
    ab.imageReplaced();
    EXPECT_FALSE(ab.active());
    // The downloaded image (80) is not kept as B: switching to A sends what
    // A holds against it, and B still holds 60.
    EXPECT_EQ(ab.press(AbSlots::A, imageWith(80)), (std::vector<ParameterWrite>{{MusicGain3, 60}}));
    EXPECT_TRUE(ab.holds(AbSlots::B));
    // B's 60 equals the image passed, so nothing differs.
    EXPECT_TRUE(ab.press(AbSlots::B, imageWith(60)).empty());
}

// Collects each write the recorder forwards, in order, so a test can compare what reached the
// link.
struct RecordingLink : CommitSink {
    std::vector<ParameterWrite> sent;
    void sendParameter(Tag tag, std::int32_t value) override { sent.push_back({tag, value}); }
};

class CommitRecorderTest : public ::testing::Test {
protected:
    // SetUp hooks the recorder to the store before any test writes to it.
    void SetUp() override { recorder.watch(store); }
    // An edit as the model makes it: the store is written before the recorder hears of the write,
    // and the recorder then passes the write on to the link.
    void commit(Tag tag, std::int32_t value) {
        store.setValue(tag, value);
        recorder.sendParameter(tag, value);
    }

    RecordingLink link;
    EditHistory history;
    PageTable store;
    // Declared after link and history, which its constructor takes, so both are already built when
    // it is.
    CommitRecorder recorder{link, history};
};

// resync takes 60 as the baseline. The band then changes in the store with no commit of its own,
// and only the reset command is committed. settle closes the step, and undo restores the band to
// 60; the command is sent but never undone.
TEST_F(CommitRecorderTest, AnActionIsOneStepWithWhatElseItChangedInTheSettings) {
    store.setValue(MusicGain3, 60);
    recorder.resync();
    // An equaliser reset: the bands change in the store, the command is sent.
    store.setValue(MusicGain3, 120);
    commit(EqReset, 1);
    EXPECT_TRUE(recorder.pending());
    recorder.settle(0);
    EXPECT_EQ(link.sent, (std::vector<ParameterWrite>{{EqReset, 1}}));
    EXPECT_EQ(history.undo(), (std::vector<ParameterWrite>{{MusicGain3, 60}}))
        << "the band, not the command";
}

// Three link slots and then the lock are committed before a single settle, so together they make
// one step. Undo returns all four to 0, newest first.
TEST_F(CommitRecorderTest, TheLeftRightSwitchIsOneStepWithTheLinksItSet) {
    for (int slot : {8, 89, 90})
        commit(makeTag(PageMusic, slot), 1);
    commit(LrLocked, 1);
    recorder.settle(0);
    EXPECT_EQ(history.undo(), (std::vector<ParameterWrite>{{LrLocked, 0},
                                                           {makeTag(PageMusic, 90), 0},
                                                           {makeTag(PageMusic, 89), 0},
                                                           {makeTag(PageMusic, 8), 0}}));
}

// A commit on the system page records nothing. absorb takes the box's pitch report into the
// baseline, so the later step holds only the gain. A download followed by resync also leaves
// nothing to undo.
TEST_F(CommitRecorderTest, ValuesNotEditedByTheUserAreNoStep) {
    commit(ModeRecall, 3);
    recorder.settle(0);
    EXPECT_FALSE(history.canUndo()) << "the system page is no setting";

    store.setValue(makeTag(PageMusic, 3), 9); // the pitch the box reported
    recorder.absorb(makeTag(PageMusic, 3));
    commit(MusicGain3, 61);
    recorder.settle(1);
    EXPECT_EQ(history.undo(), (std::vector<ParameterWrite>{{MusicGain3, 0}}));

    store.setValue(MusicGain3, 99); // a download
    recorder.resync();
    recorder.settle(2);
    EXPECT_FALSE(history.canUndo());
}

// replay writes the undo writes into the store and sends them, without recording a step. The next
// edit's undo then goes back to the replayed 0, not to 61.
TEST_F(CommitRecorderTest, ReplayWritesAndSendsWithoutRecording) {
    commit(MusicGain3, 61);
    recorder.settle(0);
    link.sent.clear();
    recorder.replay(history.undo());
    EXPECT_EQ(store.value(MusicGain3), 0);
    EXPECT_EQ(link.sent, (std::vector<ParameterWrite>{{MusicGain3, 0}}));
    commit(MusicGain3, 5);
    recorder.settle(100);
    EXPECT_EQ(history.undo(), (std::vector<ParameterWrite>{{MusicGain3, 0}}))
        << "the replayed value was taken as seen";
}

} // namespace
} // namespace kdsp
