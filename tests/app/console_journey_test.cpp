// One user's session with the demo console and its box on loopback: band
// edits by typing, arrow keys and bar; a band type and back; an output
// muted and sounding again; a system mode recalled and another stored; a
// preset saved, values changed, and the preset loaded back into the box.
#include "app/console/console.h"
#include "app/console_app.h"
#include "app/window/main_window.h"
#include "demo_console.h"
#include "presets/preset_file_io.h"
#include "sim/qt/sim_server.h"

namespace kdsp::test {
namespace {

TEST(ConsoleJourney, AUserEditsRecallsStoresSavesAndLoads) {
    AppOptions english;
    english.language = Language::English;
    DemoConsole demo(english);
    ConsoleApp& app = demo.app;
    VirtualLinkTime& time = demo.time;
    ScriptedPrompter& prompter = demo.prompter;
    const QTemporaryDir& presets = demo.presets;
    ASSERT_NE(app.demoBox(), nullptr);
    BoxSimulator& box = app.demoBox()->box();
    // System mode 3 holds the pitch 7 and is called "KTV".
    const int livePitch = box.store().value(PageMusic, 3);
    // Pitch 7 is stored into system mode index 2 under "KTV", and the live pitch is then moved off
    // 7 (to 6 if it was 7), so a recall visibly changes it.
    box.store().setValue(PageMusic, 3, 7);
    box.modes().store(ModeList::System, 2, box.store(), "KTV");
    box.store().setValue(PageMusic, 3, livePitch == 7 ? 6 : livePitch);

    MainWindow& window = app.window();
    app.show();
    window.activateWindow();
    // Key clicks go to the focused widget, so the window must be active before typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(time.runUntil([&] { return app.engine().online(); }, 60000)) << "no link";

    const auto control = [&window](const char* name) {
        return window.control<QWidget>(QString::fromLatin1(name));
    };
    const auto edit = [&window](const char* name) {
        return window.control<Edit>(QString::fromLatin1(name));
    };
    // Polls the simulated link time until the box's own store holds the value, rather than
    // trusting what the screen shows.
    const auto boxHas = [&box, &time](int page, int slot, int value) {
        return time.runUntil([&] { return box.store().value(page, slot) == value; });
    };
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, the way a
    // user's pick would.
    const auto choose = [&window](const char* name, int index) {
        auto* list = window.control<ComboBox>(QString::fromLatin1(name));
        list->setCurrentIndex(index);
        emit list->activated(index);
    };

    // Band 1 of the music page: gain slot 12, frequency 11, type 10.
    QTest::mouseClick(control("music.eq.1.gain"), Qt::LeftButton);
    edit("music.eq.1.gain")->selectAll();
    QTest::keyClicks(control("music.eq.1.gain"), "3");
    QTest::keyClick(control("music.eq.1.gain"), Qt::Key_Return);
    // Typing "3" into the gain reaches the box as 135 and reads back "3.0dB".
    EXPECT_TRUE(boxHas(PageMusic, 12, 135)) << "typed";
    EXPECT_EQ(edit("music.eq.1.gain")->text(), "3.0dB");

    QTest::mouseClick(control("music.eq.1.freq"), Qt::LeftButton);
    const int frequency = box.store().value(PageMusic, 11);
    // The keys cross: Up in the frequency edit raises the gain slot from 135 to 136, and Right in
    // the gain edit raises the frequency slot by one.
    QTest::keyClick(control("music.eq.1.freq"), Qt::Key_Up);
    EXPECT_TRUE(boxHas(PageMusic, 12, 136)) << "Up in the frequency edit";
    QTest::keyClick(control("music.eq.1.gain"), Qt::Key_Right);
    EXPECT_TRUE(boxHas(PageMusic, 11, frequency + 1)) << "Right in the gain edit";

    // Setting the bar to 100 sends 100 directly and shows "-4.0dB".
    window.control<TrackBar>("music.eq.1.gain.bar")->setValue(100);
    EXPECT_TRUE(boxHas(PageMusic, 12, 100)) << "the bar";
    EXPECT_EQ(edit("music.eq.1.gain")->text(), "-4.0dB");

    choose("music.eq.1.type", 2);
    EXPECT_TRUE(boxHas(PageMusic, 10, 2)) << "LSEQ";
    choose("music.eq.1.type", 1);
    EXPECT_TRUE(boxHas(PageMusic, 10, 1)) << "PEQ again";

    // Main left, sing: page 8 slot 11.
    window.control<ToolButton>("viewSelectorMain")->click();
    // Read after clicking Main, so it is the output page the mute button acts on.
    const int outputPage = app.console().model().selection().CurrentOutputPage;
    window.control<BitmapButton>("output.mute")->click();
    EXPECT_TRUE(boxHas(outputPage, 11, 1)) << "muted";
    window.control<BitmapButton>("output.mute")->click();
    EXPECT_TRUE(boxHas(outputPage, 11, 0)) << "sounding";

    choose("system.mode", 2);
    window.control<BitmapButton>("systemModeRecall")->click();
    EXPECT_EQ(prompter.questions.back(), "Confirm|Load Mode to3-KTV?");
    // The box reloads the whole console after a recall: a full download.
    ASSERT_TRUE(time.runUntil(
        [&] {
            // The recall triggers a full download; it is finished only when the link is online
            // again and pitch 7 from mode "KTV" is on screen.
            return app.engine().online() &&
                   window.control<TrackBar>("music.pitch")->position() == 7;
        },
        60000))
        << "the recalled mode on screen";
    // The mode box still points at the recalled mode after the download refills the controls.
    EXPECT_EQ(window.control<ComboBox>("system.mode")->itemIndex(), 2);

    choose("system.mode", 4);
    edit("systemModeNameEdit")->setText("Duet");
    window.control<BitmapButton>("systemModeStore")->click();
    // Index 4 is offered and listed as "5-Duet", and the box stores the name at index 4.
    EXPECT_EQ(prompter.questions.back(), "Confirm|Save Mode to 5-Duet?");
    EXPECT_TRUE(time.runUntil([&] { return !prompter.messages.empty(); }));
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"Save Success!"});
    EXPECT_EQ(window.control<ComboBox>("system.mode")->itemText(4), "5-Duet");
    EXPECT_EQ(window.control<ComboBox>("system.mode")->itemIndex(), 4);
    EXPECT_EQ(box.modes().name(ModeList::System, 4), "Duet");
    // Waits for the link to settle after the store before saving a file.
    ASSERT_TRUE(time.runUntil([&] { return app.engine().online(); }));

    edit("setupFileNameEdit")->setText("Journey");
    window.control<BitmapButton>("setupFileSave")->click();
    // The expected path is built from the demo's temporary preset folder, so the file the save
    // button wrote can be read back.
    const std::filesystem::path file =
        PresetPath(PresetFoldersUnder(PathFromUtf8(presets.path().toStdString())),
                   PresetKind::WholeSetup, "Journey");
    const PresetReadResult saved = ReadPresetFile(file, PresetKind::WholeSetup);
    ASSERT_EQ(saved.status, PresetStatus::Ok);

    // Two values are changed after saving, so the load has something to restore; the pitch must
    // reach the box as 1 first.
    window.control<TrackBar>("output.mix.music.level")->setValue(33);
    window.control<TrackBar>("music.pitch")->setValue(1);
    EXPECT_TRUE(boxHas(PageMusic, 3, 1));
    window.control<BitmapButton>("setupFileLoad")->click();
    EXPECT_EQ(prompter.questions.back(), "Confirm|Load File Data：Journey ?");
    ASSERT_TRUE(time.runUntil(
        [&] { return app.engine().online() && box.store().value(PageMusic, 3) == 7; }, 60000))
        << "the upload";
    // Every value in the saved file must be on the box after the upload; tags print in hex on
    // failure.
    for (const PresetValue& value : saved.values)
        ASSERT_EQ(box.store().value(value.tag), value.value) << std::hex << value.tag;
    EXPECT_EQ(window.control<TrackBar>("music.pitch")->position(), 7);
}

} // namespace
} // namespace kdsp::test
