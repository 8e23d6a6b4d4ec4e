/*
 * Checks that the main window's controls can be found by name and carry the tags the console's
 * bindings expect. The plain tests build a MainWindow and a Console by hand over a RecordingSink
 * and RecordingPrompter. Each sheet is built or each tab chosen before anything is looked up,
 * because controls are bound only as that happens. The ConsoleTest cases instead start the console
 * on a shown window, then click tabs and read back text, highlights, bindings and what reached the
 * sink. Tags are checked twice: as binding leaves them, and again after refreshView has followed
 * the current selection.
 */
#include "app/window/control_names.h"
#include "console_fixture.h"
#include "every_tab.h"

#include <QTabBar>
#include <map>

namespace kdsp::test {
namespace {

TEST(ConsoleWindowTest, EveryNamedControlExists) {
    MainWindow window;
    RecordingSink sink;
    RecordingPrompter prompter;
    ParameterStore parameters = StartupStore();
    Console console(window, parameters, sink, prompter);
    // The builders' bindings, before any refresh points the auxiliary gains.
    BuildEverySheet(window);
    // BindingMismatches compares the bindings the sheet builders made; the whole list is printed
    // on failure, so every mismatch shows in one run.
    const std::vector<std::string> mismatches = BindingMismatches(window.bindings());
    EXPECT_TRUE(mismatches.empty()) << testing::PrintToString(mismatches);

    // Named controls outside the binding tables.
    const char* names[] = {
        "titleStrip",
        "titleCaption",
        "tabRow",
        "languageButton",
        "linkStatusLabel",
        "connectButton",
        "disconnectButton",
        "editFocusSink",
        "viewPages",
        "musicSheet",
        "micSheet",
        "effectSheet",
        "outputSheet",
        "hintSheet",
        "recordSheet",
        "auxSheet",
        "systemSheet",
        "dynamicEqSheet",
        "graphFrame",
        "graphSurface",
        "graphImage",
        "bandMarker1",
        "bandMarker20",
        "highPassMarker",
        "lowPassMarker",
        "graphReadout",
        "graphPassLabel",
        "outputModeGroup",
        "outputModeAuto",
        "outputModeManual",
        "eqPassGroup",
        "eqResetButton",
        "channelLinkGroup",
        "spectrumGroup",
        "lowTriggerSwitch",
        "spectrumSwitch",
        "settingsArea",
        "settingsPages",
        "mainSettingsSheet",
        "systemSettingsSheet",
        "factorySettingsSheet",
        "unlockPanel",
        "unlockPasswordEdit",
        "unlockConfirm",
        "accessCodeLabel",
        "accessCodeEdit",
        "systemSheetMemo",
        "musicBandStrip",
        "musicBandPan",
        "micBandStrip",
        "micBandPan",
        "echoBandStrip",
        "reverbBandStrip",
        "hintBandStrip",
        "outputBandStrip",
        "outputBandPan",
        "effectPages",
        "effectSelectorGroup",
        "auxPages",
        "auxStartVolumeSheet",
        "auxUserLimitSheet",
        "auxHintModeGroup",
        "auxHintModeBox",
        "auxHintModeNameEdit",
        "auxHintModeRecall",
        "hintModeGroup",
        "hintModeNameEdit",
        "hintModeRecall",
        "hintModeStore",
        "hintFileList",
        "hintFileNameEdit",
        "hintFileSave",
        "hintFileLoad",
        "deviceIdLabel",
        "systemSheetList1",
        "systemSheetList2",
        "remoteControlOff",
        "remoteControlOn",
        "dynamicEqSection1",
        "dynamicEqSection3",
        "micLimiterGroup",
        "micGateGroup",
        "micCrossoverGroup",
        "echoCrossoverGroup",
        "reverbCrossoverGroup",
        "outputMixGroup",
        "recordMixGroup",
        "recordCrossoverGroup",
        "outputBandGroup",
        "outputLimiterGroup",
        "outputCrossoverGroup",
        "leftDelayLabel",
        "rightDelayLabel",
        "inputGainLabel",
        "music.eq.1.freq.spin",
        "musicStartMarker",
        "system.volume.max.music.marker",
        "effectStartMarker",
        "musicVolumeValue",
        "micVolumeValue",
        "effectVolumeValue",
        "factoryModeGroup",
        "passwordGroup",
        "oldPasswordEdit",
        "checkPasswordButton",
        "newPasswordEdit",
        "changePasswordButton",
        "hostEdit",
        "portEdit",
        "systemModeGroup",
        "systemModeNameEdit",
        "systemModeRecall",
        "systemModeStore",
        "keyLockOff",
        "keyLockOn",
        "setupFileList",
        "setupFileNameEdit",
        "oneModeFileButton",
        "allModesFileButton",
        "setupFileLoad",
        "setupFileSave",
        "roleConfirm",
        "roleUser",
        "roleManager",
        "system.volume.per_mode.off",
        "system.lr_locked.on",
        "aux.music.3.gain.readout",
        "aux.music.1.gain",
    };
    // Each name must resolve through window.control(); a failure names the missing control.
    for (const char* name : names)
        EXPECT_NE(window.control(QString::fromLatin1(name)), nullptr) << name;
    // The two file menus are looked up with findChild on the window itself rather than through
    // control().
    for (const char* name : {"setupFileMenu", "hintFileMenu"})
        EXPECT_NE(window.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
}

// Lookups by name take the first object of that name, so a second one
// would never be reached.
TEST(ConsoleWindowTest, NoTwoObjectsShareAName) {
    MainWindow window;
    std::map<QString, int> uses;
    // findChildren searches every descendant, not only direct children, so names nested deep in
    // sheets are counted too.
    for (const QObject* object : window.findChildren<QObject*>()) {
        const QString name = object->objectName();
        // Qt names the parts it builds inside its own widgets.
        const bool qtPart = name.startsWith(QStringLiteral("qt_")) ||
                            qobject_cast<const QTabBar*>(object->parent()) != nullptr;
        // Unnamed objects and Qt's own parts are left out; any other name seen twice ends with a
        // count above 1 and fails below.
        if (!name.isEmpty() && !qtPart)
            ++uses[name];
    }
    for (const auto& [name, count] : uses)
        EXPECT_EQ(count, 1) << name.toStdString();
}

TEST(ConsoleWindowTest, TagsAfterBindingAndAfterTheFirstRefresh) {
    MainWindow window;
    RecordingSink sink;
    RecordingPrompter prompter;
    ParameterStore parameters = StartupStore();
    Console console(window, parameters, sink, prompter);
    // The mic, dynamic EQ and main tabs are chosen before bindControls, so the tags checked first
    // are the ones binding gives for those tabs.
    ChooseTabs(window, {"viewSelectorMic1", "viewSelectorDynamicEq", "viewSelectorMain"});
    console.bindControls();

    auto tagOf = [&window](const char* name) {
        return AsControl(window.control(QString::fromLatin1(name)))->tag();
    };
    // Before any refresh the right output's delay is tagged page 14, slot 10.
    EXPECT_EQ(tagOf("output.right.delay"), makeTag(14, 10));
    EXPECT_EQ(tagOf("output.right.mute"), makeTag(14, 11));
    EXPECT_EQ(tagOf("mic.eq.5.q"), makeTag(3, 39));
    // The bypass type label holds a plain 20 rather than a makeTag value, and the high-shelf label
    // reports band type 3.
    EXPECT_EQ(tagOf("music.eq.3.type.bypass"), 20);
    EXPECT_EQ(window.control<StyledLabel>(QStringLiteral("music.eq.3.type.high_shelf"))->bandType(),
              3);
    EXPECT_EQ(tagOf("system.volume.max.mic.marker"), makeTag(25, 3));
    // The trigger buttons keep their own numbers.
    EXPECT_EQ(tagOf("deq.2.trigger.above"), 2);

    // After refreshView(PageMain) the same delay control, and its readout, are retagged to page
    // 10, slot 10.
    console.refreshView(PageMain);
    EXPECT_EQ(tagOf("output.right.delay"), makeTag(10, 10));
    EXPECT_EQ(tagOf("output.right.delay.readout"), makeTag(10, 10));

    // With CurrentOutputPage set to 13 and another refresh, the mute button's tag reads page 14,
    // slot 11.
    console.model().selection().CurrentOutputPage = 13;
    console.refreshView(PageMain);
    EXPECT_EQ(tagOf("output.right.mute"), makeTag(14, 11));
    // Neither binding nor refreshing sends any parameter to the sink.
    EXPECT_TRUE(sink.sent.empty());
}

// With the aux tab shown, slot 8 of PageAux is bound to the readout, and a stored 130 is displayed
// as "2.0dB" after a refresh. Clicking the start-volume tab rebinds the same slot to the gain
// edit, which already shows "2.0dB" without another refreshView.
TEST_F(ConsoleTest, AuxiliaryGainSlotsFollowTheTabShown) {
    clickTab("viewSelectorAux");
    EXPECT_EQ(console.bindings().control(makeTag(PageAux, 8)),
              get<Edit>("aux.music.2.gain.readout"));
    store().setValue(PageAux, 8, 130);
    console.refreshView(PageAux);
    EXPECT_EQ(get<Edit>("aux.music.2.gain.readout")->text(), "2.0dB");

    clickTab("viewSelectorStartVolume");
    EXPECT_EQ(console.bindings().control(makeTag(PageAux, 8)), get<Edit>("aux.music.2.gain"));
    EXPECT_EQ(get<Edit>("aux.music.2.gain")->text(), "2.0dB");
}

// Slot 35 holds band 5's type; 2 makes it a low shelf, and slots 38 and 39 get different values so
// the Q shown tells which one is read.
TEST_F(ConsoleTest, QEditShowsTheQSlotOfItsBandType) {
    // Microphone band 5 starts at slot 35: a shelf with distinct Q values.
    store().setValue(PageMic1, 35, 2);
    store().setValue(PageMic1, 38, 40);
    store().setValue(PageMic1, 39, 20);
    clickTab("viewSelectorMic1");
    auto* q = get<Edit>("mic.eq.5.q");
    EXPECT_EQ(q->text(), "1.26");
    EXPECT_TRUE(get<StyledLabel>("mic.eq.5.type.low_shelf")->highlighted());

    auto* type = get<ComboBox>("mic.eq.5.type");
    // setItemIndex followed by activated stands in for a user's choice; exactly one send follows,
    // the new type 1 to tag (3, 35), and Q changes from "1.26" to "4.00".
    type->setItemIndex(1);
    emit type->activated(1);
    EXPECT_EQ(q->text(), "4.00");
    EXPECT_TRUE(get<StyledLabel>("mic.eq.5.type.peak")->highlighted());
    EXPECT_FALSE(get<StyledLabel>("mic.eq.5.type.low_shelf")->highlighted());
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], std::make_pair(makeTag(3, 35), 1));

    // A click on a letter is a choice in the box.
    emit get<StyledLabel>("mic.eq.5.type.high_shelf")->clicked();
    // Clicking the high-shelf letter moves the box to index 3 and brings back the "1.26" shown for
    // the low shelf.
    EXPECT_EQ(type->itemIndex(), 3);
    EXPECT_EQ(q->text(), "1.26");
}

} // namespace
} // namespace kdsp::test
