// The input, volume and system page against the box: the input selector,
// the gain step, the volume bars with their rules and markers, the switch
// pairs, the device lock and its password change, and the access codes.
#include "editor_rig.h"
#include "every_tab.h"
#include "slider_handle.h"

#include <QSignalBlocker>

namespace kdsp::test {
namespace {

using Frames = std::vector<std::string>;

// Fixture for the input, volume and system page, driven against the box through EditorRig. The
// helpers only look up controls by object name and act on them the way a user would.
class SystemPageTest : public EditorRig {
protected:
    // Setting the index alone plays a stored value. Emitting activated afterwards plays the user's
    // pick, so the console's handler runs and a write reaches the box.
    void choose(const char* name, int index) {
        auto* list = get<ComboBox>(name);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // isVisibleTo(&window) answers whether the control would show inside the window, whatever the
    // window itself is doing on screen, so hidden panels and tabs can be checked without a visible
    // window.
    bool shown(const char* name) { return get(name)->isVisibleTo(&window); }
};

TEST_F(SystemPageTest, EachInputSourceShowsItsOwnGain) {
    // The value is put into the box's store before linkUp, so the console reads it during the link
    // rather than through an edit.
    box.store().setValue(PageMusic, 93, 12); // the Bluetooth gain, -4.0dB
    linkUp();
    ASSERT_EQ(get<ComboBox>("music.input.source")->count(), 6) << "the box reports USB";

    // Picking source 4 sends the one write for the selector. It also points the gain edit and its
    // caption at the Bluetooth slot, whose stored 12 shows as -4.0dB.
    choose("music.input.source", 4);
    EXPECT_EQ(received(), Frames{"write 0058=4"});
    EXPECT_EQ(get<Edit>("music.input.gain")->text(), "-4.0dB");
    EXPECT_EQ(get<PlainLabel>("inputGainLabel")->text(), "蓝牙音量");
    EXPECT_EQ(get<PlainLabel>("inputGainLabel")->otherCaption(), "BLUE Vol");

    // The gain edit now edits the Bluetooth slot.
    click("music.input.gain");
    // Selecting all first makes the typed text replace "-4.0dB" instead of joining it. The
    // carriage return commits the value.
    get<Edit>("music.input.gain")->selectAll();
    type("music.input.gain", "2\r");
    // The write goes to the Bluetooth gain's own address, not the selector's. On this scale 12
    // showed -4.0dB and a typed 2 is sent as 24.
    EXPECT_EQ(received(), Frames{"write 005D=24"});

    // The gain step box sits on the auxiliary sheet, so that tab must be opened before the control
    // can be worked.
    ChooseTabs(window, {"viewSelectorAux"});
    choose("aux.gain_step", 2);
    EXPECT_EQ(received(), Frames{"write 1500=2"});
}

// A marker stands over the handle its channel's current-volume bar shows
// at the marker's position, wherever the layout put the bar.
TEST_F(SystemPageTest, VolumeMarkersStandOverTheBarPositionsTheyMark) {
    linkUp();
    // Both sheets are opened so the current, start and maximum bars are built and laid out before
    // any handle or marker is measured.
    ChooseTabs(window, {"viewSelectorAux", "viewSelectorMusic"});
    const struct {
        const char* channel;
        const char* startMarker;
        const char* maximumMarker;
    } channels[] = {{"music", "musicStartMarker", "system.volume.max.music.marker"},
                    {"mic", "micStartMarker", "system.volume.max.mic.marker"},
                    {"effect", "effectStartMarker", "system.volume.max.effect.marker"}};
    for (const auto& [channel, startName, maximumName] : channels) {
        auto* current = window.control<TrackBar>(QStringLiteral("system.volume.") + channel);
        auto* start = window.control<TrackBar>(QStringLiteral("system.volume.start.") + channel);
        auto* maximum = window.control<TrackBar>(QStringLiteral("system.volume.max.") + channel);
        auto* startMarker = window.control<QWidget>(QString::fromLatin1(startName));
        auto* maximumMarker = window.control<QWidget>(QString::fromLatin1(maximumName));
        // Three positions, one of them 0, check the markers across the bar's range rather than at
        // a single point.
        for (const int position : {84, 30, 0}) {
            SCOPED_TRACE(std::string(channel) + " at " + std::to_string(position));
            // The maximum is set before the start because a start above the maximum is pulled down
            // to it, as the next test shows. The other order would leave the start short of the
            // position when it rises.
            maximum->setValue(position);
            start->setValue(position);
            {
                // Only to see where its handle stands at that position.
                const QSignalBlocker quiet(current);
                current->setValue(position);
            }
            // The handle centre and the marker centres are measured in window coordinates, so the
            // bars and the graph can sit in different parents. With start and maximum equal, both
            // markers must line up with the same handle.
            const int handle = DrawnHandleCentre(*current, window);
            EXPECT_EQ(CentreX(*startMarker, window), handle);
            EXPECT_EQ(CentreX(*maximumMarker, window), handle);
        }
    }
}

// Walks one music channel through a fixed sequence of bar moves and a key press. After each step
// it checks the exact writes and where all three bars end up, since each step starts from the
// state the previous one left.
TEST_F(SystemPageTest, VolumeBarsRiseOneStepAndKeepBelowTheirMaximum) {
    box.store().setValue(PageVolume, 1, 40); // music current volume
    box.store().setValue(PageVolume, 7, 50); // music start volume
    box.store().setValue(PageVolume, 4, 60); // music maximum
    linkUp();
    ChooseTabs(window, {"viewSelectorAux", "viewSelectorMusic"});
    auto* current = get<TrackBar>("system.volume.music");
    auto* start = get<TrackBar>("system.volume.start.music");
    auto* maximum = get<TrackBar>("system.volume.max.music");

    // The user moves a bar (or presses Q, the music volume key); the box
    // gets the writes, and the bars stand at current / start / maximum.
    const struct {
        const char* action;
        // The Q key branch below sends the key to the window, not to a bar.
        TrackBar* bar; // nullptr: the Q key
        int position;
        Frames frames;
        std::array<int, 3> positions;
    } steps[] = {
        {"lowering the maximum below both",
         maximum,
         30,
         {"write 1907=30", "write 1901=30", "write 1904=30"},
         {30, 30, 30}},
        {"raising the maximum", maximum, 80, {"write 1904=80"}, {30, 30, 80}},
        {"dragging the current volume from 30 to 60", current, 60, {"write 1901=31"}, {31, 30, 80}},
        {"Q", nullptr, 0, {"write 1901=32"}, {32, 30, 80}},
        {"lowering the current volume any amount", current, 5, {"write 1901=5"}, {5, 30, 80}},
        {"raising the start volume above the maximum", start, 84, {"write 1907=80"}, {5, 80, 80}},
    };
    // Worked trace. Lowering the maximum to 30 pulls start (50) and current (40) down to 30,
    // written before the maximum itself. Dragging current toward 60 gains only one step, to 31,
    // and Q adds one more, to 32. Lowering goes straight to 5. A start of 84 is held at the
    // maximum, 80.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        if (step.bar != nullptr)
            step.bar->setValue(step.position);
        else
            QTest::keyClick(window.windowHandle(), Qt::Key_Q);
        // Each step is checked against only the writes it caused, in order.
        EXPECT_EQ(received(), step.frames);
        EXPECT_EQ((std::array{current->position(), start->position(), maximum->position()}),
                  step.positions);
    }
    // After the last step the start stands at the maximum (80). So the read-out, the value label
    // and both markers agree, and the two markers share one x.
    EXPECT_EQ(get<StatusPane>("system.volume.start.music.readout")->text(), "80");
    EXPECT_EQ(get<StyledLabel>("musicVolumeValue")->text(), "80");
    EXPECT_EQ(get("musicStartMarker")->x(), get("system.volume.max.music.marker")->x());
    EXPECT_TRUE(get("musicStartMarker")->isVisibleTo(&window));
}

// The start volumes' bars are on the auxiliary sheet, built when first
// shown; their markers on the graph stand at the stored start volumes
// before, and a maximum lowered below one lowers it as its bar would.
TEST_F(SystemPageTest, StartVolumesKeepBelowTheMaximumBeforeTheirSheetIsBuilt) {
    box.store().setValue(PageVolume, 1, 40); // music current volume
    box.store().setValue(PageVolume, 7, 50); // music start volume
    box.store().setValue(PageVolume, 4, 60); // music maximum
    linkUp();
    // Precondition: the auxiliary sheet, which holds the start bars, has not been built, so the
    // markers must get their place from stored values alone.
    ASSERT_FALSE(window.controls().built(sheet::Aux));
    auto* current = get<TrackBar>("system.volume.music");
    auto* maximum = get<TrackBar>("system.volume.max.music");
    // Moves the current bar only to measure where its handle would stand, then puts it back.
    // Blocking its signals keeps these moves from sending writes or changing the stored volume.
    const auto handleAt = [&](int position) {
        const QSignalBlocker quiet(current);
        const int before = current->position();
        current->setValue(position);
        const int handle = DrawnHandleCentre(*current, window);
        current->setValue(before);
        return handle;
    };
    // The marker stands at the stored start volume, 50, though no start bar exists yet.
    EXPECT_EQ(CentreX(*get("musicStartMarker"), window), handleAt(50));
    EXPECT_TRUE(get("musicStartMarker")->isVisibleTo(&window));

    // Lowering the maximum to 30 clamps the unbuilt start volume exactly as the built bar does:
    // start, current, then maximum are written.
    maximum->setValue(30);
    EXPECT_EQ(received(), (Frames{"write 1907=30", "write 1901=30", "write 1904=30"}));
    EXPECT_EQ(CentreX(*get("musicStartMarker"), window), handleAt(30));
    EXPECT_EQ(get<StyledLabel>("musicVolumeValue")->text(), "30");

    // Building the sheet now must pick up the clamped 30 and send nothing new.
    ChooseTabs(window, {"viewSelectorStartVolume"});
    EXPECT_EQ(get<TrackBar>("system.volume.start.music")->position(), 30);
    EXPECT_EQ(get<StatusPane>("system.volume.start.music.readout")->text(), "30");
    EXPECT_EQ(received(), Frames{}) << "nothing more for the sheet built";
}

// Each switch button sends its one value and turns Down. Turning channels dependent first writes
// the three channel link values, then the switch itself.
TEST_F(SystemPageTest, SwitchPairsSendTheirValueAndLinkTheChannelsWhenNotIndependent) {
    linkUp();
    ChooseTabs(window, {"viewSelectorAux", "viewSelectorMusic"});
    const struct {
        const char* button;
        Frames frames;
    } cases[] = {
        {"system.volume.per_mode.on", {"write 1909=1"}},
        {"keyLockOn", {"write 1E04=1"}},
        // Music, Main and Surround are linked first.
        {"system.lr_locked.on", {"write 0008=1", "write 0059=1", "write 005A=1", "write 1E03=1"}},
        {"system.lr_locked.off", {"write 1E03=0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        clickButton(c.button);
        EXPECT_EQ(received(), c.frames);
        // Each pair behaves like radio buttons. After off is clicked, on must look Up again, as
        // checked below the loop.
        EXPECT_EQ(get<BitmapButton>(c.button)->look(), BitmapButton::Look::Down);
    }
    EXPECT_EQ(get<BitmapButton>("system.lr_locked.on")->look(), BitmapButton::Look::Up);
}

// A box whose lock is set shows the unlock panel at link. The panel keeps the pages disabled and
// refuses other tabs, and it keeps the sheets from being built until a valid password is
// confirmed.
TEST_F(SystemPageTest, ALockedBoxAsksForItsPasswordOncePerLink) {
    box.store().setValue(PageSystem, 4, 1);
    box.setDevicePassword("2468");
    linkUp();
    ASSERT_TRUE(shown("unlockPanel"));
    for (const char* area : {"viewPages", "graphFrame", "settingsPages"})
        EXPECT_FALSE(get(area)->isEnabled()) << area;
    EXPECT_EQ(window.pageArea()->currentIndex(), 0);
    clickTab("viewSelectorMain");
    EXPECT_EQ(window.pageArea()->currentIndex(), 0) << "no other page while locked";
    EXPECT_FALSE(window.controls().built(sheet::Output)) << "nor its sheet built";

    // The password edit keeps only the digits typed, so "24ab" leaves "24".
    type("unlockPasswordEdit", "24ab");
    EXPECT_EQ(get<Edit>("unlockPasswordEdit")->text(), "24");

    const struct {
        const char* devicePassword;
        const char* typed;
        bool unlocks;
    } cases[] = {
        {"2468", "1234", false},
        {"24680", "24680", false}, // not a password the box can have
        {"", "", false},
        {"2468", "2468", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The console compares against the device password held by the link, so each case sets it
        // before typing. Five matching digits are still refused, and an empty password never
        // unlocks.
        link.texts().devicePassword = c.devicePassword;
        get<Edit>("unlockPasswordEdit")->setText(QString::fromLatin1(c.typed));
        clickButton("unlockConfirm");
        EXPECT_EQ(shown("unlockPanel"), !c.unlocks);
        // The edit is emptied after every try, whether or not it unlocked.
        EXPECT_TRUE(get<Edit>("unlockPasswordEdit")->text().isEmpty());
    }
    // Exactly one message appears, from the successful try only.
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"解锁成功!"});
    for (const char* area : {"viewPages", "graphFrame", "settingsPages"})
        EXPECT_TRUE(get(area)->isEnabled()) << area;
    // A sheet first shown after the unlock is open to edits.
    clickTab("viewSelectorMic1");
    EXPECT_EQ(window.pageArea()->currentIndex(), 1);
    EXPECT_TRUE(get("mic.eq.1.freq")->isEnabled());

    // Shown once per link: a recall's reload does not lock again.
    console.refreshAfterDownload();
    EXPECT_FALSE(shown("unlockPanel"));
    EXPECT_EQ(received(), Frames{});
}

// While the unlock panel shows, no key reaches the volumes, wherever the
// focus went.
TEST_F(SystemPageTest, ALockedConsoleTakesNoVolumeKeys) {
    box.store().setValue(PageSystem, 4, 1);
    // The maxima are raised well above the volumes so that any accepted key would visibly move a
    // bar.
    box.store().setValue(PageVolume, 4, 80); // maxima well above the volumes
    box.store().setValue(PageVolume, 3, 80);
    box.store().setValue(PageVolume, 5, 80);
    linkUp();
    ASSERT_TRUE(shown("unlockPanel"));
    const std::array bars{get<TrackBar>("system.volume.music"), get<TrackBar>("system.volume.mic"),
                          get<TrackBar>("system.volume.effect")};
    const std::array before{bars[0]->position(), bars[1]->position(), bars[2]->position()};

    // Tab moves focus away from the password edit. The assert guarantees the letter keys below are
    // not simply typed into that edit.
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    ASSERT_NE(window.focusWidget(), get("unlockPasswordEdit"));
    // Q is the music volume key; the other letters are sent the same way and must reach no volume
    // either.
    for (const Qt::Key key : {Qt::Key_Q, Qt::Key_A, Qt::Key_W, Qt::Key_S, Qt::Key_E, Qt::Key_D})
        QTest::keyClick(window.windowHandle(), key);
    EXPECT_EQ(received(), Frames{});
    EXPECT_EQ((std::array{bars[0]->position(), bars[1]->position(), bars[2]->position()}), before);
}

TEST_F(SystemPageTest, SwitchingTheLockOnWhileLinkedLocksNothingBeforeTheNextLink) {
    linkUp();
    clickButton("keyLockOn");
    EXPECT_EQ(received(), Frames{"write 1E04=1"});
    // Setting the lock while linked only writes it. A later reload within the same link shows no
    // panel.
    console.refreshAfterDownload(); // as after a recall or a file upload
    EXPECT_FALSE(shown("unlockPanel"));
}

TEST_F(SystemPageTest, ThePasswordChangesOnlyAfterTheOldOne) {
    box.setDevicePassword("2468");
    linkUp();
    auto* newPassword = get<Edit>("newPasswordEdit");
    // A wrong old password leaves the new password edit disabled.
    type("oldPasswordEdit", "1111");
    clickButton("checkPasswordButton");
    EXPECT_FALSE(newPassword->isEnabled());

    // The edit is cleared first because typing adds to what it already holds.
    get<Edit>("oldPasswordEdit")->clear();
    type("oldPasswordEdit", "2468");
    clickButton("checkPasswordButton");
    ASSERT_TRUE(newPassword->isEnabled());
    EXPECT_TRUE(get<Edit>("oldPasswordEdit")->text().isEmpty());

    // The edit keeps what was typed, so "57" below completes the password the box ends up with,
    // and only then does the change send one write carrying the password bytes.
    type("newPasswordEdit", "13x");
    clickButton("changePasswordButton");
    EXPECT_EQ(received(), Frames{}) << "three digits are no password";
    type("newPasswordEdit", "57");
    clickButton("changePasswordButton");
    EXPECT_EQ(received(), Frames{"write 1E05 +4 bytes"});
    EXPECT_EQ(box.devicePassword(), "1357");
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"密码修改成功!"});
    // After a change the new password edit is emptied and disabled again, so another change needs
    // the old password checked first.
    EXPECT_FALSE(newPassword->isEnabled());
    EXPECT_TRUE(newPassword->text().isEmpty());
}

TEST_F(SystemPageTest, AccessCodesRevealTheHiddenPages) {
    linkUp();
    // Each code replaces any earlier text and is confirmed with Return.
    const auto enter = [this](const char* code) {
        auto* edit = get<Edit>("accessCodeEdit");
        edit->clear();
        type("accessCodeEdit", QString::fromLatin1(code));
        QTest::keyClick(edit, Qt::Key_Return);
    };
    // A double-click on the link status label opens an empty code box while the hint tab is still
    // hidden.
    const auto open = [this] {
        QTest::mouseDClick(get("linkStatusLabel"), Qt::LeftButton);
        EXPECT_TRUE(shown("accessCodeEdit"));
        EXPECT_TRUE(get<Edit>("accessCodeEdit")->text().isEmpty());
        EXPECT_FALSE(shown("viewSelectorHint"));
    };

    open();
    // The first code shows the hint tab with only its music sub-tab, switches to page 4 and closes
    // the box.
    enter("KESTREL5276");
    EXPECT_TRUE(shown("viewSelectorHint"));
    EXPECT_EQ(window.pageArea()->currentIndex(), 4);
    EXPECT_FALSE(shown("accessCodeEdit"));
    EXPECT_TRUE(shown("hintSelectorMusic"));
    for (const char* subTab : {"hintSelectorMic1", "hintSelectorMic2", "hintSelectorSystem"})
        EXPECT_FALSE(shown(subTab)) << subTab;

    open();
    // This lowercase code shows the other three hint sub-tabs. The mode group belongs to the
    // system sub-tab only.
    enter("kestrel3185");
    EXPECT_FALSE(shown("accessCodeEdit"));
    for (const char* subTab : {"hintSelectorMic1", "hintSelectorMic2", "hintSelectorSystem"})
        EXPECT_TRUE(shown(subTab)) << subTab;
    clickButton("hintSelectorSystem");
    EXPECT_TRUE(shown("hintModeGroup"));
    clickButton("hintSelectorMic1");
    EXPECT_FALSE(shown("hintModeGroup"));
    // A bar on the first microphone's hint sub-tab writes its own address.
    get<TrackBar>("hint.eq.1.gain.bar")->setValue(100);
    EXPECT_EQ(received(), Frames{"write 1703=100"}) << "the first microphone's hint page";

    open();
    // This code shows the start volume tab on page 6 at the first auxiliary sub-page, and it
    // leaves the code box open.
    enter("472915");
    EXPECT_TRUE(shown("viewSelectorStartVolume"));
    EXPECT_EQ(window.pageArea()->currentIndex(), 6);
    EXPECT_EQ(get<PageControl>("auxPages")->currentIndex(), 0);
    EXPECT_TRUE(shown("accessCodeEdit")) << "the box stays open";

    // The uppercase form of the earlier code is not accepted, so nothing more is revealed.
    enter("KESTREL3185"); // letter case counts
    EXPECT_FALSE(shown("viewSelectorHint"));
    EXPECT_TRUE(shown("viewSelectorStartVolume"));
    EXPECT_TRUE(shown("accessCodeEdit"));
    EXPECT_EQ(received(), Frames{}) << "letters typed into the box are no volume keys";
}

} // namespace
} // namespace kdsp::test
