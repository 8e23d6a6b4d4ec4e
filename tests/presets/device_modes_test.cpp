/*
 * Tests DeviceModes, which asks for confirmation and then recalls or stores a mode. It runs
 * against a ParameterModel built on StartupStore, with a RecordingSink catching parameter writes,
 * a ScriptedPrompter answering questions and a RecordingLink capturing link traffic. A recall
 * sends the mode index as a parameter write and updates the store at once. A store sends a text
 * command through the link, shows a status and waits for an acknowledgement, and writes no
 * parameter.
 */
#include "fakes.h"
#include "presets/device_modes.h"
#include "presets/mode_texts.h"

#include <gtest/gtest.h>

namespace kdsp {
namespace {

// Keeps every (tag, value) write in order.
struct RecordingSink : CommitSink {
    std::vector<std::pair<Tag, std::int32_t>> sent;
    void sendParameter(Tag tag, std::int32_t value) override { sent.emplace_back(tag, value); }
};

// Ignores model notifications, which these tests do not check.
struct QuietObserver : ModelObserver {
    void musicInputGainEnabled(bool) override {}
    void refreshRequested(int) override {}
};

class DeviceModesTest : public ::testing::Test {
protected:
    RecordingSink sink;
    QuietObserver observer;
    // Members start in declaration order, so parameters, sink and observer are ready before model
    // takes them, and model, prompter and link before modes.
    ParameterStore parameters = StartupStore();
    ParameterModel model{parameters, sink, observer};
    test::ScriptedPrompter prompter;
    test::RecordingLink link;
    DeviceModes modes{model, prompter, link};
};

// The system list writes slot 2 and the hint list slot 34, each through its own tag.
TEST_F(DeviceModesTest, RecallCommitsTheIndexToTheListsSlot) {
    struct Case {
        ModeList list;
        int slot;
        Tag sentTo;
    } cases[] = {
        {ModeList::System, 2, 0x1E02},
        {ModeList::Hint, 34, 0x1E22},
    };
    for (const auto& c : cases) {
        sink.sent.clear();
        prompter.questions.clear();
        // The question is "Load Mode to" followed by the item text exactly as passed.
        EXPECT_TRUE(modes.recall(c.list, 8, "9-Disco", Language::English));
        ASSERT_EQ(prompter.questions.size(), 1u);
        EXPECT_EQ(prompter.questions[0].caption, "Confirm");
        EXPECT_EQ(prompter.questions[0].text, "Load Mode to9-Disco?");
        EXPECT_EQ(prompter.questions[0].buttons, QuestionButtons::YesNo);
        EXPECT_EQ(sink.sent, (std::vector<std::pair<Tag, std::int32_t>>{{c.sentTo, 8}}));
        // the store follows at once, so the user-mode buttons show the new mode
        EXPECT_EQ(model.store().value(PageSystem, c.slot), 8);
    }
    // The system slot still holds 8 from the first case. Mode 8 lies past the six numbered
    // buttons, so the last button shows "9".
    EXPECT_EQ(UserModeButtons(CurrentMode(model.store(), ModeList::System)).back().caption, "9");
}

TEST_F(DeviceModesTest, AnsweringNoOrNoSelectionSendsNothing) {
    prompter.answers = {false};
    // A declined recall returns false. An index of -1 returns false without asking, so the
    // question count stays at 1.
    EXPECT_FALSE(modes.recall(ModeList::System, 3, "4-", Language::Chinese));
    EXPECT_EQ(prompter.questions.at(0).text, "模式切换为4-?");
    EXPECT_FALSE(modes.recall(ModeList::System, -1, "", Language::Chinese));
    EXPECT_EQ(prompter.questions.size(), 1u);

    prompter.answers = {false};
    EXPECT_FALSE(modes.store(ModeList::Hint, 3, "x", Language::Chinese));
    // Index 16 is past the sixteen modes and is refused without a question; only the declined
    // store at index 3 was asked.
    EXPECT_FALSE(modes.store(ModeList::Hint, 16, "x", Language::Chinese));
    EXPECT_EQ(prompter.questions.size(), 2u);

    EXPECT_TRUE(sink.sent.empty());
    // Nothing reached the store, the sink or the link.
    EXPECT_EQ(model.store(), StartupStore());
    EXPECT_TRUE(link.untouched());
}

TEST_F(DeviceModesTest, StoreNamesTheModeSendsTheCommandAndWaitsForTheBox) {
    struct Case {
        ModeList list;
        int index;
        std::string name;
        Language language;
        const char* question;
        const char* frame;
        int followUp;
    } cases[] = {
        {ModeList::System, 11, "Party", Language::Chinese, "保存当前模式为 12-Party?",
         "F5 C0 1A B7 1E 01 0B 00 50 61 72 74 79 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 "
         "C6",
         3},
        // mode 5 of the hint list: first content byte 4, second 0
        {ModeList::Hint, 4, "KTV", Language::English, "Save Mode to 5-KTV?",
         "F5 C0 09 B7 1E 21 04 00 4B 54 56 E4", 23},
    };
    for (const auto& c : cases) {
        // A fresh RecordingLink clears every recorded call from the previous case.
        link = {};
        prompter.questions.clear();
        EXPECT_TRUE(modes.store(c.list, c.index, c.name, c.language));

        ASSERT_EQ(prompter.questions.size(), 1u);
        EXPECT_EQ(prompter.questions[0].caption, "Confirm");
        EXPECT_EQ(prompter.questions[0].text, c.question);
        ASSERT_EQ(link.textCommands.size(), 1u);
        // The frame is rebuilt from the recorded address and text, so it checks both together.
        EXPECT_EQ(
            FormatHex(BuildTextCommand(link.textCommands[0].address, link.textCommands[0].text)),
            c.frame);
        EXPECT_EQ(link.followUps, std::vector<int>{c.followUp});
        // The status comes in both languages, Chinese first.
        EXPECT_EQ(link.statuses,
                  (std::vector<std::pair<std::string, std::string>>{{"保存中...", "Saving..."}}));
        EXPECT_EQ(link.acknowledgementWaits, 1);
    }
    EXPECT_TRUE(sink.sent.empty()); // a store is a text command, not a write
}

TEST_F(DeviceModesTest, StoreKeepsAnEmptyOrOverlongNameAsTheBoxWould) {
    // An empty name leaves only the two leading bytes, the index and a zero.
    EXPECT_TRUE(modes.store(ModeList::Hint, 0, "", Language::English));
    EXPECT_EQ(link.textCommands.at(0).text, std::string("\0\0", 2));

    const std::string longName(30, 'n');
    EXPECT_TRUE(modes.store(ModeList::Hint, 1, longName, Language::English));
    EXPECT_EQ(prompter.questions.at(1).text, "Save Mode to 2-" + longName + "?");
    // The question shows all 30 characters, but the command carries the name cut to 20 bytes.
    EXPECT_EQ(link.textCommands.at(1).text, std::string("\1\0", 2) + std::string(20, 'n'));
}

} // namespace
} // namespace kdsp
