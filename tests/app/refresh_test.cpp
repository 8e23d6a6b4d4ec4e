/*
 * Drives the console's refresh paths against its parameter store and checks that the controls,
 * read-outs and button states show what is stored while nothing reaches the sink. Each test then
 * makes an edit after the refresh to show that user changes are still stored and sent. The cases
 * cover two-state buttons, the right output's page chosen by the music mode slot, the dynamic
 * equaliser's gain floor, the active edit surviving a refresh, values clamped into range, and the
 * automatic and EQ-pass modes greying or hiding parts of the window.
 */
#include "console_fixture.h"
#include "every_tab.h"
#include "model/value_scales.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <functional>

namespace kdsp::test {
namespace {

TEST_F(ConsoleTest, ARefreshShowsEveryValueAndSendsNothing) {
    // Every sheet is built first, so the refresh reaches controls on tabs that would otherwise not
    // exist yet.
    ChooseEveryTab(window);
    store().setValue(PageMusic, 5, 204);  // high-pass frequency
    store().setValue(PageMusic, 12, 130); // band 1 gain
    store().setValue(PageMic1, 5, 10);    // limiter threshold
    store().setValue(PageMain, 0, 150);   // Main music level
    store().setValue(PageVolume, 1, 40);  // music volume
    store().setValue(PageMusic, 3, 9);    // pitch

    console.refreshView(ResetAllPages);

    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(get<StatusPane>("music.hpf.freq.readout")->text(), "1000Hz");
    EXPECT_EQ(get<TrackBar>("music.hpf.freq")->position(), 204);
    EXPECT_EQ(get<Edit>("music.eq.1.gain")->text(), "2.0dB");
    EXPECT_EQ(get<TrackBar>("music.eq.1.gain.bar")->position(), 130);
    EXPECT_EQ(get<StatusPane>("mic.limiter.threshold.readout")->text(), "-24dB");
    EXPECT_EQ(get<StatusPane>("output.mix.music.level.readout")->text(), "150%");
    EXPECT_EQ(get<StatusPane>("system.volume.music.readout")->text(), "40");
    EXPECT_EQ(get<StatusPane>("music.pitch.readout")->text(), "2");
    // A bar already at its value still writes its read-out.
    EXPECT_EQ(get<StatusPane>("mic.feedback.readout")->text(), "0");
    // A refresh is not an edit, so the console records no last edit.
    EXPECT_EQ(console.lastEdit(), TagValue{});

    // The same bar moved by the user is stored and sent.
    get<TrackBar>("music.hpf.freq")->setValue(205);
    EXPECT_EQ(get<StatusPane>("music.hpf.freq.readout")->text(), "1020Hz");
    EXPECT_TRUE(sink.contains(makeTag(0, 5), 205));
}

TEST_F(ConsoleTest, TwoStateButtonsEndInTheirStoredState) {
    ChooseEveryTab(window);
    struct Case {
        const char* button;
        int page, slot, value;
        int state;
    } cases[] = {
        {"record.left.mute", PageRec, 10, 1, 1},  {"record.left.mute", PageRec, 10, 0, 0},
        {"output.mute", PageMain, 11, 1, 1},      {"record.mix.music.phase", PageRec, 1, 1, 1},
        {"echo.effect.phase", PageEcho, 1, 0, 0},
    };
    // The same button appears twice, with values 1 and 0, so the refresh must set it both ways,
    // not only press it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        store().setValue(c.page, c.slot, c.value);
        console.refreshView(ResetAllPages);
        auto* button = get<BitmapButton>(c.button);
        EXPECT_EQ(button->state(), c.state);
        EXPECT_EQ(button->look(), c.value != 0 ? BitmapButton::Look::Down : BitmapButton::Look::Up);
    }
    EXPECT_TRUE(get<BitmapButton>("record.mix.music.phase")->text().isEmpty());
    EXPECT_TRUE(sink.sent.empty());

    // Starting from the stored 0, two clicks toggle to 1 and back to 0, each sent as its own
    // frame.
    get<BitmapButton>("record.left.mute")->click();
    get<BitmapButton>("record.left.mute")->click();
    ASSERT_EQ(sink.sent.size(), 2u);
    EXPECT_EQ(sink.sent[0], std::make_pair(makeTag(PageRec, 10), 1));
    EXPECT_EQ(sink.sent[1], std::make_pair(makeTag(PageRec, 10), 0));
}

TEST_F(ConsoleTest, RightDelayAndMuteShowTheRightPageOfTheOutput) {
    struct Case {
        int mode; // 0 sing, 1 disco
        const char* tab;
        int rightPage;
    } cases[] = {{0, "viewSelectorMain", 10},
                 {0, "viewSelectorSurround", 14},
                 {1, "viewSelectorMain", 11},
                 {1, "viewSelectorSurround", 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tab) + (c.mode == 0 ? " sing" : " disco"));
        // Only the expected right page holds 123 and 1, and the other three hold 45 and 0. So
        // "12.3ms" and state 1 can only come from the right page.
        for (int page : {10, 11, 14, 15}) {
            store().setValue(page, 10, page == c.rightPage ? 123 : 45);
            store().setValue(page, 11, page == c.rightPage ? 1 : 0);
        }
        store().setValue(PageMusic, 86, c.mode);
        console.refreshAfterDownload();
        clickTab(c.tab);
        EXPECT_EQ(get<StatusPane>("output.right.delay.readout")->text(), "12.3ms");
        EXPECT_EQ(get<BitmapButton>("output.right.mute")->state(), 1);
        EXPECT_TRUE(sink.sent.empty());

        get<TrackBar>("output.right.delay")->setValue(50);
        get<BitmapButton>("output.right.mute")->click();
        // The bar and the click go to the chosen page alone. The mute click from state 1 sends 0.
        EXPECT_EQ(sink.sent, (std::vector<std::pair<Tag, std::int32_t>>{
                                 {makeTag(c.rightPage, 10), 50}, {makeTag(c.rightPage, 11), 0}}));
        sink.sent.clear();
    }
}

// The dynamic equaliser's gain floor is for editing its own bands: a
// refresh while it shows keeps every stored gain, on every page, and shows
// it as it is.
TEST_F(ConsoleTest, ARefreshOnTheDynamicEqualiserKeepsEveryStoredGain) {
    struct Case {
        int page, slot, gain;
        const char* edit;
        const char* text;
    } cases[] = {
        {PageMusic, 12, 20, "music.eq.1.gain", "-20.0dB"},
        {PageMic1, 17, 0, "mic.eq.1.gain", "-24.0dB"},
        {PageMain, 23, 59, "output.eq.1.gain", "-12.2dB"},
        {PageDeq, 4, 30, "deq.1.eq.gain", "-18.0dB"},
    };
    ChooseEveryTab(window);
    clickTab("viewSelectorDynamicEq");
    // All four gains are set while the dynamic equaliser shows, and some sit below the floor its
    // own bands use.
    for (const Case& c : cases)
        store().setValue(c.page, c.slot, c.gain);
    console.refreshAfterDownload();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        EXPECT_EQ(store().value(c.page, c.slot), c.gain);
        EXPECT_EQ(get<Edit>(c.edit)->text(), c.text);
    }
    EXPECT_TRUE(sink.sent.empty());

    // Editing a dynamic band (here an arrow key) still keeps to its floor.
    console.graphHost().setActiveEdit(get<Edit>("deq.1.eq.gain"));
    console.graphHost().applyTypedText(EditAction::StepUp);
    // The dynamic band's gain of 30 steps up to 60, not 31, because editing applies the floor
    // while the refresh did not.
    EXPECT_EQ(sink.sent, (std::vector<std::pair<Tag, std::int32_t>>{{makeTag(PageDeq, 4), 60}}));
}

// A refresh, whatever brought it, leaves the wheel on the edit the user
// chose.
TEST_F(ConsoleTest, ARefreshLeavesTheActiveEditAsTheUserLeftIt) {
    const struct {
        const char* what;
        std::function<void()> refresh;
    } refreshes[] = {
        {"a download", [&] { console.refreshAfterDownload(); }},
        {"a refresh of every page", [&] { console.refreshView(ResetAllPages); }},
        {"a value from the box", [&] { console.showStoredValue(makeTag(PageMic2, 106), 300); }},
    };
    auto* frequency = get<Edit>("music.eq.2.freq");
    for (const auto& refresh : refreshes) {
        SCOPED_TRACE(refresh.what);
        // The click makes the edit active before each kind of refresh.
        QTest::mouseClick(frequency, Qt::LeftButton);
        refresh.refresh();
        EXPECT_EQ(console.activeEdit(), frequency);
        sink.sent.clear();
        // An angle delta of 120 is one wheel notch up, sent to the edit that should still be
        // active.
        QWheelEvent up(QPointF(5, 5), frequency->mapToGlobal(QPointF(5, 5)), QPoint(),
                       QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(frequency, &up);
        // The frame must carry the edit's own tag, with the value the store holds after the wheel,
        // so the store and the send agree.
        EXPECT_EQ(sink.sent, (std::vector<std::pair<Tag, std::int32_t>>{
                                 {makeTag(PageMusic, 16), store().value(PageMusic, 16)}}));
    }
}

TEST_F(ConsoleTest, ValuesFromTheBoxAreBroughtIntoRange) {
    struct Case {
        const char* edit;
        Tag tag;
        int value;
        const char* text;
        int kept; // what the view and the store hold afterwards
    } cases[] = {
        {"music.eq.1.freq", makeTag(0, 11), 400, "20200Hz", 360},
        {"aux.music.1.gain_max", makeTag(21, 31), 400, "12.0dB", 180},
        {"aux.mic.3.gain_min", makeTag(21, 42), 10, "-12.0dB", 60},
        {"music.eq.1.q", makeTag(0, 13), 130, "128.00", 100},
    };
    ChooseTabs(window, {"viewSelectorAux", "viewSelectorMusic"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        // The out-of-range value is put in the view values first, as a value from the box would
        // arrive. Showing it then clamps both the view values and the store to the kept value.
        console.model().viewValues().setValue(c.tag, c.value);
        console.graphHost().showValue(get<Edit>(c.edit), EditAction::Set, true, c.value);
        EXPECT_EQ(get<Edit>(c.edit)->text(), c.text);
        EXPECT_EQ(console.model().viewValues().value(c.tag), c.kept);
        EXPECT_EQ(store().value(c.tag), c.kept);
    }
    // Clamping changes the store but sends nothing back.
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(ConsoleTest, AutomaticModeGreysTheOutputSection) {
    // Slot 85 at 0 is automatic mode. The output section greys and the curve is drawn in grey.
    store().setValue(PageMusic, 85, 0);
    clickTab("viewSelectorMain");
    EXPECT_FALSE(console.graphHost().manualMode());
    for (const char* name : {"output.mix.music.level", "output.delay", "output.right.delay",
                             "outputMixGroup", "outputLimiterGroup", "outputCrossoverGroup",
                             "outputBandGroup", "outputBandPan", "output.mute", "outputModeAuto",
                             "outputModeSing", "channelLinkGroup", "eqPassGroup", "eqResetButton"})
        EXPECT_FALSE(get(name)->isEnabled()) << name;
    // The manual-mode button alone stays usable, so the user can leave automatic mode.
    EXPECT_TRUE(get("outputModeManual")->isEnabled());
    EXPECT_EQ(console.graphHost().curveColour(), QColor(172, 172, 172));
    EXPECT_TRUE(sink.sent.empty());

    // The click sends slot 85 as 1. The output controls come back, and the curve turns orange.
    get<BitmapButton>("outputModeManual")->click();
    EXPECT_TRUE(sink.contains(makeTag(0, 85), 1));
    for (const char* name :
         {"output.mix.music.level", "outputLimiterGroup", "channelLinkGroup", "eqResetButton"})
        EXPECT_TRUE(get(name)->isEnabled()) << name;
    EXPECT_EQ(console.graphHost().curveColour(), QColor(255, 102, 0));
}

TEST_F(ConsoleTest, EqPassIsOffOnTheAuxiliaryViewAndDisablesReset) {
    // Slot 9 at 1 turns EQ pass on. The pass label shows and reset is disabled.
    store().setValue(PageMusic, 9, 1);
    clickTab("viewSelectorMusic");
    EXPECT_TRUE(get("graphPassLabel")->isVisibleTo(&window));
    EXPECT_FALSE(get("eqResetButton")->isEnabled());
    EXPECT_EQ(console.eqPassState(0), 1);

    clickTab("viewSelectorAux");
    // The auxiliary view shows the bypass as off and hides the pass controls without sending
    // anything.
    EXPECT_EQ(get<BitmapButton>("eq.bypass")->state(), 0);
    EXPECT_FALSE(get("graphPassLabel")->isVisibleTo(&window));
    EXPECT_FALSE(get("eqPassGroup")->isVisibleTo(&window));
    EXPECT_TRUE(sink.sent.empty());
}

} // namespace
} // namespace kdsp::test
