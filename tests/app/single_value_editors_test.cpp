// The single-value editors against the box: bars with their read-outs,
// crossover types, phase and mute buttons, the dynamic equaliser's work
// type, and the automatic/manual and sing/disco switches.
#include "editor_rig.h"
#include "every_tab.h"

#include <QSignalSpy>

namespace kdsp::test {
namespace {

using Frames = std::vector<std::string>;

// Runs the rig's own set-up first and then linkUp, so each test starts linked before any control
// is touched.
class SingleValueEditorTest : public EditorRig {
protected:
    void SetUp() override {
        EditorRig::SetUp();
        linkUp();
    }
};

TEST_F(SingleValueEditorTest, ABarSendsItsPositionAndShowsItInItsReadout) {
    // ChooseEveryTab runs before the table, so every bar below is looked up after each tab has
    // been chosen.
    ChooseEveryTab(window);
    // Each case sets a bar and expects exactly one write frame carrying that position, and its
    // read-out showing the formatted value; for example, music.hpf.freq at 204 writes 0005=204 and
    // shows 1000Hz.
    const struct {
        const char* bar;
        int position;
        const char* frame;
        const char* pane;
        const char* text;
    } cases[] = {
        {"music.hpf.freq", 204, "write 0005=204", "music.hpf.freq.readout", "1000Hz"},
        {"music.pitch", 9, "write 0003=9", "music.pitch.readout", "2"},
        {"mic.limiter.threshold", 10, "write 0305=10", "mic.limiter.threshold.readout", "-24dB"},
        {"echo.delay", 250, "write 0505=250", "echo.delay.readout", "500ms"},
        {"reverb.time", 80, "write 0705=80", "reverb.time.readout", "5000ms"},
        // The sing Main page, 8, is what the output panel stands for.
        {"output.delay", 123, "write 080A=123", "output.delay.readout", "12.3ms"},
        {"output.mix.music.level", 150, "write 0800=150", "output.mix.music.level.readout", "150%"},
        {"record.mix.music.level", 150, "write 1400=150", "record.mix.music.level.readout", "150%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bar);
        get<TrackBar>(c.bar)->setValue(c.position);
        EXPECT_EQ(received(), Frames{c.frame});
        EXPECT_EQ(get<StatusPane>(c.pane)->text(), QString::fromUtf8(c.text));
    }

    // The same value reported by the box moves the bar and sends nothing.
    console.showStoredValue(makeTag(PageMusic, 3), 4);
    EXPECT_EQ(get<TrackBar>("music.pitch")->position(), 4);
    EXPECT_EQ(received(), Frames{});
}

TEST_F(SingleValueEditorTest, ButtonsAndTypeBoxesSendTheirValue) {
    ChooseEveryTab(window);
    QSignalSpy redraws(&console, &Console::redrawRequested);
    // The index is set and activated is emitted by hand, because QComboBox's setCurrentIndex alone
    // does not emit activated, which only a user's pick does.
    const auto choose = [this](const char* name, int index) {
        auto* list = get<ComboBox>(name);
        list->setCurrentIndex(index);
        emit list->activated(index);
    };
    choose("mic.hpf.type", 0);
    EXPECT_EQ(received(), Frames{"write 0309=0"}) << "Bypass is item 0";
    // Changing the high-pass type also asks for exactly one redraw, which the spy counts.
    EXPECT_EQ(redraws.count(), 1);

    clickButton("output.mute");
    // Two clicks toggle the mute: the first writes 1, the second 0.
    clickButton("output.mute");
    EXPECT_EQ(received(), (Frames{"write 080B=1", "write 080B=0"}));

    clickButton("record.mix.music.phase");
    EXPECT_EQ(received(), Frames{"write 1401=1"});
    EXPECT_TRUE(get<BitmapButton>("record.mix.music.phase")->text().isEmpty());

    // Section 1's trigger buttons act as one group: below writes 1, is drawn down, and leaves off
    // and above drawn up.
    clickTab("viewSelectorDynamicEq");
    clickButton("deq.1.trigger.below");
    EXPECT_EQ(received(), Frames{"write 0201=1"});
    EXPECT_EQ(get<BitmapButton>("deq.1.trigger.below")->look(), BitmapButton::Look::Down);
    EXPECT_EQ(get<BitmapButton>("deq.1.trigger.off")->look(), BitmapButton::Look::Up);
    EXPECT_EQ(get<BitmapButton>("deq.1.trigger.above")->look(), BitmapButton::Look::Up);
}

// A trigger button sets its own section's trigger and presses only among
// its own section's buttons.
TEST_F(SingleValueEditorTest, TriggerButtonsActOnTheirOwnSection) {
    clickTab("viewSelectorDynamicEq");
    // Trigger addresses step by 0x0A per section, 0201, 020B and 0215, with below writing 1 and
    // above 2.
    const struct {
        const char* button;
        const char* frame;
        const char* released; // the same section's button that was down
    } cases[] = {
        {"deq.2.trigger.above", "write 020B=2", "deq.2.trigger.off"},
        {"deq.3.trigger.below", "write 0215=1", "deq.3.trigger.off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        clickButton(c.button);
        EXPECT_EQ(received(), Frames{c.frame});
        EXPECT_EQ(get<BitmapButton>(c.button)->look(), BitmapButton::Look::Down);
        EXPECT_EQ(get<BitmapButton>(c.released)->look(), BitmapButton::Look::Up);
    }
    // Section 1 was never clicked here, so its off button stays down, and pressing in section 3
    // did not lift section 2's above.
    EXPECT_EQ(get<BitmapButton>("deq.1.trigger.off")->look(), BitmapButton::Look::Down);
    EXPECT_EQ(get<BitmapButton>("deq.2.trigger.above")->look(), BitmapButton::Look::Down);
}

TEST_F(SingleValueEditorTest, AutomaticModeGreysTheMainOutputUntilManualAgain) {
    clickTab("viewSelectorMain");
    clickButton("outputModeAuto");
    // Automatic writes 0 to 0055 and greys the main output's level, mute and EQ reset, and the
    // graph curve turns grey.
    EXPECT_EQ(received(), Frames{"write 0055=0"});
    EXPECT_FALSE(get("output.mix.music.level")->isEnabled());
    EXPECT_FALSE(get("output.mute")->isEnabled());
    EXPECT_FALSE(get("eqResetButton")->isEnabled());
    EXPECT_EQ(console.graphHost().curveColour(), QColor(172, 172, 172));

    // Manual writes 1 to 0055, brings the controls back and gives the curve its own colour again.
    clickButton("outputModeManual");
    EXPECT_EQ(received(), Frames{"write 0055=1"});
    EXPECT_TRUE(get("output.mix.music.level")->isEnabled());
    EXPECT_TRUE(get("eqResetButton")->isEnabled());
    EXPECT_EQ(console.graphHost().curveColour(), QColor(255, 102, 0));

    // Disco shows and edits the disco Main page.
    clickButton("outputModeDisco");
    // After disco writes 1 to 0056, the same music level bar writes to 0900 instead of the 0800
    // that the first test's case wrote.
    EXPECT_EQ(received(), Frames{"write 0056=1"});
    get<TrackBar>("output.mix.music.level")->setValue(77);
    EXPECT_EQ(received(), Frames{"write 0900=77"});
}

} // namespace
} // namespace kdsp::test
