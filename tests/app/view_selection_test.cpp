/*
 * Checks how the console switches views: one output panel relabelled per output tab, link buttons
 * moving the view between left and right store pages, and the independent-channel switch. It also
 * covers EQ reset on the shown page, tabs refused under the unlock panel, the effect tab's
 * remembered sub-tab, and the dynamic equaliser's missing bypass. Each test works controls found
 * by object name, then reads the view selection, the store and the writes collected in sink.sent.
 * Several tests seed the store first and depend on that value being read when a tab is clicked.
 */
#include "console_fixture.h"
#include "every_tab.h"

#include <QAbstractButton>
#include <string>
#include <vector>

namespace kdsp::test {
namespace {

// All four output tabs show page 3. Only the captions change, and the link group and right-channel
// controls appear for Main and Surround only.
TEST_F(ConsoleTest, OutputViewsRelabelTheSharedPanel) {
    struct Case {
        const char* tab;
        const char* limiter;
        const char* leftMute;
        const char* leftDelay;
        const char* englishDelay;
        bool linkGroup;
        bool rightChannel;
    } cases[] = {
        {"viewSelectorMain", "主输出压限", "左静音", "左声道延时", "Left Delay", true, true},
        {"viewSelectorSurround", "环绕压限", "左静音", "左声道延时", "Left Delay", true, true},
        {"viewSelectorCenter", "中置压限", "中置静音", "中置延时", "Center Delay", false, false},
        {"viewSelectorSub", "超低压限", "超低静音", "超低延时", "SUB Delay", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        clickTab(c.tab);
        EXPECT_EQ(window.pageArea()->currentIndex(), 3);
        EXPECT_EQ(get<GroupBox>("outputLimiterGroup")->caption(), QString::fromUtf8(c.limiter));
        EXPECT_EQ(get<BitmapButton>("output.mute")->caption(), QString::fromUtf8(c.leftMute));
        EXPECT_EQ(get<PlainLabel>("leftDelayLabel")->caption(), QString::fromUtf8(c.leftDelay));
        EXPECT_EQ(get<PlainLabel>("leftDelayLabel")->otherCaption(),
                  QString::fromUtf8(c.englishDelay));
        EXPECT_EQ(get("channelLinkGroup")->isVisibleTo(&window), c.linkGroup);
        EXPECT_TRUE(get("outputModeGroup")->isVisibleTo(&window));
        for (const char* right : {"output.right.mute", "rightDelayLabel", "output.right.delay",
                                  "output.right.delay.readout"})
            EXPECT_EQ(get(right)->isVisibleTo(&window), c.rightChannel) << right;
    }
    // The language button swaps in the other captions for the last tab shown, Sub, and sends
    // nothing.
    get<ToolButton>("languageButton")->click();
    EXPECT_EQ(get<PlainLabel>("leftDelayLabel")->caption(), "SUB Delay");
    EXPECT_EQ(get<GroupBox>("outputCrossoverGroup")->caption(), "SUB LHF");
    EXPECT_EQ(get<BitmapButton>("output.mute")->caption(), "SUB Mute");
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(ConsoleTest, LeavingTheMusicLinkCopiesTheLeftChannel) {
    // Slot 8 set to 1 makes the music channels linked, so the Same button starts Down.
    store().setValue(PageMusic, 8, 1);
    store().setValue(PageMusic, 22, 150); // left band 3 gain
    clickTab("viewSelectorMusic");
    EXPECT_EQ(selection().MusicChannels, 1);
    EXPECT_EQ(get<BitmapButton>("channelLinkSame")->look(), BitmapButton::Look::Down);

    // Unlinking copies the left band 3 gain (slot 22) into the right page's slot 12. It sends a
    // single 0 to the link slot and leaves the view on the right page, where 150 reads 6.0dB.
    get<BitmapButton>("channelLinkRight")->click();
    EXPECT_EQ(store().value(PageMusicRight, 12), 150);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], std::make_pair(makeTag(0, 8), 0));
    EXPECT_EQ(selection().CurrentMusicPage, PageMusicRight);
    EXPECT_EQ(get<Edit>("music.eq.3.gain")->text(), "6.0dB");

    // The right channel edited on its own, then linked again.
    store().setValue(PageMusicRight, 12, 100);
    store().setValue(PageMusic, 22, 140);
    // Linking again copies the left value over the right one's own edit: 140 replaces 100 and
    // reads 4.0dB.
    get<BitmapButton>("channelLinkSame")->click();
    EXPECT_EQ(selection().CurrentMusicPage, PageMusic);
    EXPECT_TRUE(sink.contains(makeTag(0, 8), 1));
    EXPECT_EQ(store().value(PageMusicRight, 12), 140);
    EXPECT_EQ(get<Edit>("music.eq.3.gain")->text(), "4.0dB");
}

TEST_F(ConsoleTest, LinkedMicrophonesAreEditedOnTheFirstPage) {
    store().setValue(PageMic1, 13, 1);
    console.refreshView(ResetAllPages);
    // Linked microphones keep the second tab on the first page until the link is broken.
    clickTab("viewSelectorMic2");
    EXPECT_EQ(selection().CurrentMicPage, PageMic1);

    get<BitmapButton>("channelLinkRight")->click();
    EXPECT_EQ(selection().CurrentMicPage, PageMic2);
    EXPECT_TRUE(get<ToolButton>("viewSelectorMic2")->selectedLook());
    EXPECT_TRUE(sink.contains(makeTag(3, 13), 0));
}

TEST_F(ConsoleTest, DiscoRightMainStandsForPageEleven) {
    // With slot 86 set, the right Main output stands for page 11, and unlinking writes 0 to slot
    // 89.
    store().setValue(PageMusic, 86, 1);
    clickTab("viewSelectorMain");
    get<BitmapButton>("channelLinkRight")->click();
    EXPECT_EQ(selection().CurrentOutputPage, 11);
    EXPECT_TRUE(sink.contains(makeTag(0, 89), 0));
}

TEST_F(ConsoleTest, WithoutIndependentChannelsOnlyTheMicrophonesSplit) {
    ChooseTabs(window, {"viewSelectorAux", "viewSelectorMusic"});
    get<BitmapButton>("system.lr_locked.on")->click();
    // Turning channels dependent writes 1 to slots 8, 89 and 90, then writes the switch last.
    for (int slot : {8, 89, 90})
        EXPECT_TRUE(sink.contains(makeTag(0, slot), 1)) << slot;
    EXPECT_EQ(sink.sent.back(), std::make_pair(makeTag(PageSystem, 3), 1));

    sink.sent.clear();
    // A refresh after the switch keeps it Down and writes nothing.
    console.refreshView(ResetAllPages);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(get<BitmapButton>("system.lr_locked.on")->look(), BitmapButton::Look::Down);

    for (const char* tab : {"viewSelectorMusic", "viewSelectorMain", "viewSelectorSurround"}) {
        clickTab(tab);
        EXPECT_FALSE(get("channelLinkGroup")->isVisibleTo(&window)) << tab;
    }
    clickTab("viewSelectorMic1");
    EXPECT_TRUE(get("channelLinkGroup")->isVisibleTo(&window));
}

// Without independent channels music, Main and Surround are linked: a
// view left on a right channel comes back to the left one, whether it is
// still shown or visited again.
TEST_F(ConsoleTest, TurningIndependentChannelsOffBringsTheViewsBackToTheLeft) {
    ChooseTabs(window, {"viewSelectorAux", "viewSelectorMusic"});
    struct Case {
        const char* tab;
        int ViewSelection::*page;
        int left;
    } cases[] = {
        {"viewSelectorMusic", &ViewSelection::CurrentMusicPage, PageMusic},
        {"viewSelectorMain", &ViewSelection::CurrentOutputPage, PageMain},
        {"viewSelectorSurround", &ViewSelection::CurrentOutputPage, PageSurround},
    };
    // The cases run twice: once with the tab still shown when channels are made dependent, once
    // with another tab shown in between.
    for (const bool visitedAgain : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.tab) + (visitedAgain ? " visited again" : " still shown"));
            // Independent channels are switched on first so the link group shows and the right
            // channel can be picked.
            get<BitmapButton>("system.lr_locked.off")->click();
            clickTab(c.tab);
            get<BitmapButton>("channelLinkRight")->click();
            // Precondition: the view really left the left page before the switch is tested.
            ASSERT_NE(selection().*c.page, c.left);
            if (visitedAgain)
                clickTab("viewSelectorRecord");
            get<BitmapButton>("system.lr_locked.on")->click();
            if (visitedAgain)
                clickTab(c.tab);
            EXPECT_EQ(selection().*c.page, c.left);
            EXPECT_FALSE(get("channelLinkGroup")->isVisibleTo(&window));
        }
    }
}

// EQ Reset resets the store page the view stands for and tells the box
// that page's reset number.
TEST_F(ConsoleTest, EqResetResetsThePageTheViewStandsFor) {
    struct Case {
        const char* view;
        std::vector<const char*> clicks;
        int page, gainSlot;       // reset
        int otherPage, otherSlot; // left alone
        int resetNumber;
    } cases[] = {
        {"music right",
         {"viewSelectorMusic", "channelLinkRight"},
         PageMusicRight,
         2,
         PageMusic,
         12,
         1},
        {"microphone 2", {"viewSelectorMic2"}, PageMic2, 17, PageMic1, 17, 4},
        {"echo B", {"viewSelectorEffect", "effectSelectorEchoB"}, PageEcho2, 16, PageEcho, 16, 6},
        {"reverb",
         {"viewSelectorEffect", "effectSelectorReverb"},
         PageReverb,
         13,
         PageEcho2,
         16,
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        for (const char* name : c.clicks)
            get<QAbstractButton>(name)->click();
        // Both pages get a raised gain so the check can tell which one the reset touched. The
        // cases run in order, and each one picks its own view with its clicks.
        store().setValue(c.page, c.gainSlot, 150);
        store().setValue(c.otherPage, c.otherSlot, 150);
        // Earlier writes are cleared so the reset's single write can be compared exactly.
        sink.sent.clear();
        get<QAbstractButton>("eqResetButton")->click();
        EXPECT_EQ(sink.sent, (std::vector<std::pair<Tag, std::int32_t>>{
                                 {makeTag(PageEqReset, c.resetNumber), 1}}));
        // On this gain scale 150 reads 6.0dB and 140 reads 4.0dB, so the reset value 120 is the
        // flat gain. The other page keeps its 150.
        EXPECT_EQ(store().value(c.page, c.gainSlot), 120);
        EXPECT_EQ(store().value(c.otherPage, c.otherSlot), 150);
    }
}

TEST_F(ConsoleTest, TabsAreRefusedWhileTheUnlockPanelShows) {
    get("unlockPanel")->show();
    // While the panel shows, the click leaves page 0, the button unselected and the music view in
    // place.
    auto* main = get<ToolButton>("viewSelectorMain");
    main->click();
    EXPECT_EQ(window.pageArea()->currentIndex(), 0);
    EXPECT_FALSE(main->selectedLook());
    EXPECT_EQ(console.currentViewType(), ViewType::Music);

    get("unlockPanel")->hide();
    // Once the panel is hidden, the same click is accepted, and the music tab loses its selected
    // look.
    main->click();
    EXPECT_EQ(window.pageArea()->currentIndex(), 3);
    EXPECT_TRUE(main->selectedLook());
    EXPECT_FALSE(get<ToolButton>("viewSelectorMusic")->selectedLook());
}

TEST_F(ConsoleTest, TheEffectTabRemembersItsSubTab) {
    clickTab("viewSelectorEffect");
    // The first visit opens echo; after reverb is picked, leaving and coming back returns to
    // reverb on effect sub-page 1.
    EXPECT_EQ(console.graphHost().currentView(), (ViewId{PageEcho, 2}));
    get<ToolButton>("effectSelectorReverb")->click();
    clickTab("viewSelectorMusic");
    clickTab("viewSelectorEffect");
    EXPECT_EQ(console.graphHost().currentView(), (ViewId{PageReverb, 2}));
    EXPECT_EQ(get<PageControl>("effectPages")->currentIndex(), 1);
    EXPECT_TRUE(get<ToolButton>("effectSelectorReverb")->selectedLook());

    get<ToolButton>("effectSelectorEchoB")->click();
    EXPECT_EQ(selection().CurrentEffectPage, PageEcho2);
    // The echo controls are shared by both echoes, so the delay bar writes to the page picked
    // last, echo B's slot 5.
    get<TrackBar>("echo.delay")->setValue(20);
    EXPECT_TRUE(sink.contains(makeTag(PageEcho2, 5), 20));
}

TEST_F(ConsoleTest, TheDynamicEqualiserHasNoEqPass) {
    clickTab("viewSelectorDynamicEq");
    // The dynamic equaliser on page 8 hides both the EQ bypass and the link group.
    EXPECT_EQ(window.pageArea()->currentIndex(), 8);
    EXPECT_FALSE(get("eq.bypass")->isVisibleTo(&window));
    EXPECT_FALSE(get("channelLinkGroup")->isVisibleTo(&window));

    // Trigger buttons act as a group: below turns Down and off turns Up, with one write of 1 to
    // slot 1.
    get<BitmapButton>("deq.1.trigger.below")->click();
    EXPECT_EQ(get<BitmapButton>("deq.1.trigger.below")->look(), BitmapButton::Look::Down);
    EXPECT_EQ(get<BitmapButton>("deq.1.trigger.off")->look(), BitmapButton::Look::Up);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], std::make_pair(makeTag(PageDeq, 1), 1));

    // Another tab brings the EQ bypass back, so hiding it belongs to this view only.
    clickTab("viewSelectorRecord");
    EXPECT_TRUE(get("eq.bypass")->isVisibleTo(&window));
}

} // namespace
} // namespace kdsp::test
