// Undo and redo, the A/B tunings, compare and the unsaved mark on the whole
// console against its demo box: what the box receives, what the controls
// and the title show, and when closing asks.
#include "app/console_app.h"
#include "app/controls/inputs.h"
#include "app/dialogs/compare_dialog.h"
#include "app/dialogs/status_dialog.h"
#include "app/window/main_window.h"
#include "app/workflows/workflows.h"
#include "demo_console.h"
#include "editor_rig.h"
#include "every_tab.h"
#include "model/parameter_catalogue.h"
#include "presets/preset_folders.h"
#include "shown_values.h"
#include "sim/qt/sim_server.h"
#include "virtual_link_time.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

namespace kdsp::test {
namespace {

using Frames = std::vector<std::string>;

// The music page's parameter 3, which the "music.pitch" bar sets; the tests expect each move of
// that bar as a write of this tag.
constexpr Tag Pitch = makeTag(PageMusic, 3);
// The music page's parameter 12, set by "music.eq.1.gain.bar" and shown by the "music.eq.1.gain"
// edit.
constexpr Tag Band1Gain = makeTag(PageMusic, 12);
// The system page's parameter 3, which "system.lr_locked.on" turns to 1.
constexpr Tag LrLocked = makeTag(PageSystem, 3);

// Each test starts from a shown console whose first download from the demo box is over, so edits
// go to a linked box. The demo's unsaved-question handler records each question's text in
// `questions` and answers with `answer`. Both are declared before `demo`, so they exist before the
// handler can run.
class WorkflowTest : public ::testing::Test {
protected:
    // The 60000 ms limit is virtual link time, so the first download ends in milliseconds of real
    // time. Clearing the box's frames afterwards keeps the download's own writes out of the first
    // `writes()`.
    void SetUp() override {
        app.show();
        ASSERT_TRUE(time.runUntil([&] { return app.engine().online(); }, 60000)) << "no link";
        box().clearReceivedFrames();
    }

    // Widgets are found by object name through the demo console; T defaults to QWidget for checks
    // that need no special type.
    template <class T = QWidget> T* get(const char* name) { return demo.get<T>(name); }
    BoxSimulator& box() { return demo.box(); }
    const ParameterStore& store() { return app.console().model().store(); }
    void settle() { demo.settle(); }
    // A user's change of a bar: its own turn of the event loop.
    void move(const char* bar, int value) {
        get<TrackBar>(bar)->setValue(value);
        // Settling after each value lets the write reach the loopback box before the next call, so
        // `writes()` and the box's store see it.
        settle();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // Keys go to the widget named "editFocusSink", not to whichever edit holds the focus.
        // Tests that need an edit's own keys send them to the edit directly.
        QTest::keyClick(get("editFocusSink"), key, modifiers);
        settle();
    }
    // The parameter writes the box received since the last call.
    Frames writes() { return demo.takeWrites(); }
    // Formats a write as the box's frames are expected to read: the tag as four upper-case hex
    // digits, then the value. A tag of 0x1A with value 7 gives "write 001A=7". The five-char
    // buffer holds the four digits and the terminator.
    static std::string write(Tag tag, int value) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(tag));
        return std::string("write ") + hex + "=" + std::to_string(value);
    }

    // The title ends with " *" while the console holds an unsaved change.
    bool marked() { return app.window().windowTitle().endsWith(QStringLiteral(" *")); }
    // The wait condition for a transfer that must be over: linked, and no upload or download
    // running.
    bool linkedAndIdle() { return app.engine().online() && !app.engine().transferRunning(); }
    // QComboBox's setCurrentIndex does not emit `activated`, which Qt sends only for a user's
    // choice. The signal is emitted by hand so the console reacts as it would to the user.
    void chooseSystemMode(int index) {
        auto* modes = get<ComboBox>("system.mode");
        modes->setCurrentIndex(index);
        emit modes->activated(index);
    }

    // Text of each unsaved question the console asked, in order; tests clear it before the step
    // they check.
    std::vector<std::string> questions;
    UnsavedAnswer answer = UnsavedAnswer::Cancel;
    DemoConsole demo{{}, [this](const UnsavedQuestion& question) {
                         questions.emplace_back(question.text);
                         return answer;
                     }};
    // These references are declared after `demo`, so they bind to members it has already built.
    QTemporaryDir& presets = demo.presets;
    VirtualLinkTime& time = demo.time;
    ConsoleApp& app = demo.app;
};

// Three values in quick turns form one drag. Quiet ticks then close it, so a later move is a
// second undo step.
TEST_F(WorkflowTest, UndoSendsTheOldValueAndRedoTheNewOneDragByDrag) {
    const int before = store().value(Pitch);
    for (int value : {before + 1, before + 2, before + 3})
        move("music.pitch", value);
    // Runs DefaultQuietTicks + 1 ticks, one more than the quiet count: with a count of 3, i runs
    // 0..3, four ticks.
    for (int i = 0; i <= EditHistory::DefaultQuietTicks; ++i)
        app.workflows().tick();
    move("music.pitch", before + 5); // a second drag after a pause
    // Drops the drags' own writes, so the undo's write is the only frame checked next.
    writes();

    // The first undo returns to the end of the first drag, before + 3, not to one of its middle
    // values.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(writes(), Frames{write(Pitch, before + 3)}) << "the second drag";
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(writes(), Frames{write(Pitch, before)}) << "the whole first drag";
    EXPECT_EQ(get<TrackBar>("music.pitch")->value(), before) << "the bar shows it";
    EXPECT_EQ(box().store().value(Pitch), before);
    EXPECT_FALSE(get("undoButton")->isEnabled());

    // Ctrl+Y and Ctrl+Shift+Z both redo, one step each.
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(writes(), Frames{write(Pitch, before + 3)});
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(writes(), Frames{write(Pitch, before + 5)});
    EXPECT_EQ(get<TrackBar>("music.pitch")->value(), before + 5);
    EXPECT_FALSE(get("redoButton")->isEnabled());

    // The button undoes as Ctrl+Z does; it is enabled again after the redos.
    get<ToolButton>("undoButton")->click();
    settle();
    EXPECT_EQ(writes(), Frames{write(Pitch, before + 3)}) << "the title strip's button";
}

// Three wheel notches on one clicked edit merge into one undo step: a single Ctrl+Z sends the
// value from before the first notch.
TEST_F(WorkflowTest, WheelStepsOnOneEditAreOneStep) {
    constexpr Tag Band2Frequency = makeTag(PageMusic, 16);
    const int before = store().value(Band2Frequency);
    auto* frequency = get<Edit>("music.eq.2.freq");
    // The click makes the edit the wheel's target; a notch of 120 is one step up.
    QTest::mouseClick(frequency, Qt::LeftButton);
    for (int step = 0; step < 3; ++step) {
        QWheelEvent up(QPointF(5, 5), frequency->mapToGlobal(QPointF(5, 5)), QPoint(),
                       QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(frequency, &up);
        settle();
    }
    ASSERT_EQ(store().value(Band2Frequency), before + 3);
    writes();

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(writes(), Frames{write(Band2Frequency, before)});
    EXPECT_FALSE(get("undoButton")->isEnabled());
}

// The reset changes many music bands at once; undoing it must write their old values back one by
// one.
TEST_F(WorkflowTest, UndoingAnEqResetSendsTheBandsItReset) {
    const int gain = store().value(Band1Gain);
    ASSERT_TRUE(get("eqResetButton")->isEnabled()) << "open again once the download is shown";
    get<QAbstractButton>("eqResetButton")->click();
    settle();
    // Needs the demo box's band 1 away from its reset value, otherwise the reset changes nothing
    // and the test proves nothing.
    ASSERT_NE(store().value(Band1Gain), gain) << "the demo box's band 1 is not at its default";
    writes();

    key(Qt::Key_Z, Qt::ControlModifier);
    const Frames undone = writes();
    EXPECT_NE(std::find(undone.begin(), undone.end(), write(Band1Gain, gain)), undone.end());
    // A leading "00" in the formatted tag is taken as a music-page write; any other frame, such as
    // a reset command, fails the check.
    EXPECT_TRUE(std::all_of(undone.begin(), undone.end(), [](const std::string& w) {
        return w.starts_with("write 00");
    })) << "music bands only, no reset command";
    EXPECT_EQ(box().store().value(Band1Gain), gain);
    // "6.0dB" is how the demo box's starting band 1 gain is shown.
    EXPECT_EQ(get<Edit>("music.eq.1.gain")->text(), "6.0dB");
}

// Disconnecting and connecting again starts a download. Undo and a tuning click during it must
// leave the image and the A slot as they were.
TEST_F(WorkflowTest, NothingIsUndoneWhileADownloadRuns) {
    const int before = store().value(Pitch);
    move("music.pitch", before + 1);
    get<QAbstractButton>("disconnectButton")->click();
    settle();
    get<QAbstractButton>("connectButton")->click();
    ASSERT_TRUE(time.runUntil([&] { return app.engine().transferRunning(); }, 60000));
    get<ToolButton>("undoButton")->click();
    get<ToolButton>("tuningAButton")->click();
    EXPECT_EQ(store().value(Pitch), before + 1);
    EXPECT_FALSE(app.workflows().tunings().holds(AbSlots::A));
}

// Unlinked, an undo still restores the console's value and the bar, but no frame goes out.
TEST_F(WorkflowTest, OffLineUndoChangesTheImageOnly) {
    const int before = store().value(Pitch);
    move("music.pitch", before + 4);
    get<QAbstractButton>("disconnectButton")->click();
    settle();
    writes();

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(writes(), Frames{});
    EXPECT_EQ(store().value(Pitch), before);
    EXPECT_EQ(get<TrackBar>("music.pitch")->value(), before);
}

// Ctrl+Z sent to the name edit undoes only its typing ("room" back to empty); the console's
// history keeps the pitch change and nothing is written.
TEST_F(WorkflowTest, ANameEditKeepsItsOwnUndoOfTyping) {
    const int before = store().value(Pitch);
    move("music.pitch", before + 1);
    writes();
    auto* name = get<Edit>("setupFileNameEdit");
    QTest::keyClicks(name, "room");
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(writes(), Frames{});
    EXPECT_EQ(store().value(Pitch), before + 1);
    EXPECT_TRUE(name->text().isEmpty()) << "the typing was undone";
}

// After a fresh download the history is empty: Ctrl+Z writes nothing and the undo button greys
// out.
TEST_F(WorkflowTest, ADownloadClearsTheHistory) {
    move("music.pitch", store().value(Pitch) + 1);
    EXPECT_TRUE(get("undoButton")->isEnabled());
    get<QAbstractButton>("disconnectButton")->click();
    settle();
    get<QAbstractButton>("connectButton")->click();
    ASSERT_TRUE(time.runUntil([&] { return app.engine().online(); }, 60000));
    writes();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(writes(), Frames{});
    EXPECT_FALSE(get("undoButton")->isEnabled());
}

TEST_F(WorkflowTest, SwitchingTuningsSendsExactlyTheDifferingWrites) {
    const int pitch = store().value(Pitch);
    const int gain = store().value(Band1Gain);
    // Clicking A first stores the current image in A; then B is chosen and edited.
    get<ToolButton>("tuningAButton")->click();
    EXPECT_TRUE(get<ToolButton>("tuningAButton")->selectedLook());
    get<ToolButton>("tuningBButton")->click();
    move("music.pitch", pitch + 2);
    move("music.eq.1.gain.bar", gain + 10);
    writes();

    get<ToolButton>("tuningAButton")->click();
    Frames toA = writes();
    // Only which writes go out is checked, not their order, so both lists are sorted before
    // comparing.
    std::sort(toA.begin(), toA.end());
    EXPECT_EQ(toA, (Frames{write(Pitch, pitch), write(Band1Gain, gain)}));
    EXPECT_EQ(get<TrackBar>("music.eq.1.gain.bar")->value(), gain);
    EXPECT_TRUE(get<ToolButton>("tuningAButton")->selectedLook());
    EXPECT_FALSE(get<ToolButton>("tuningBButton")->selectedLook());

    get<ToolButton>("tuningBButton")->click();
    Frames toB = writes();
    std::sort(toB.begin(), toB.end());
    EXPECT_EQ(toB, (Frames{write(Pitch, pitch + 2), write(Band1Gain, gain + 10)}));
    EXPECT_EQ(box().store().value(Band1Gain), gain + 10);
    // Clicking the tuning already active sends nothing.
    get<ToolButton>("tuningBButton")->click();
    EXPECT_EQ(writes(), Frames{}) << "the active tuning again";
}

TEST_F(WorkflowTest, CompareListsTheChangedParametersByNameAndCaption) {
    // Saving under "room" makes the saved file the compare source shown as "File: room.Nddt".
    get<Edit>("setupFileNameEdit")->setText("room");
    get<QAbstractButton>("setupFileSave")->click();
    settle();
    const int pitch = store().value(Pitch);
    move("music.pitch", pitch + 2);
    move("music.eq.1.gain.bar", store().value(Band1Gain) + 10);

    get<QAbstractButton>("languageButton")->click(); // English
    get<ToolButton>("compareButton")->click();
    CompareDialog* dialog = app.workflows().compareDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->findChild<QComboBox*>("CompareSourceBox")->currentText(), "File: room.Nddt");
    auto* list = dialog->findChild<QTableWidget*>("CompareList");
    ASSERT_EQ(list->rowCount(), 2);
    // Rows come in tag order, pitch then band 1 gain: column 0 the parameter's name, column 1 its
    // English caption.
    for (int row = 0; row < 2; ++row) {
        const Parameter* p = Parameters().find(row == 0 ? Pitch : Band1Gain);
        EXPECT_EQ(list->item(row, 0)->text().toStdString(), p->name);
        EXPECT_EQ(list->item(row, 1)->text().toStdString(), p->caption.english);
    }
    // Column 2 holds the console's current value (pitch + 2) and column 3 the source's (pitch),
    // both formatted as the parameter shows them.
    EXPECT_EQ(list->item(0, 2)->text().toStdString(),
              FormatParameter(*Parameters().find(Pitch), pitch + 2));
    EXPECT_EQ(list->item(0, 3)->text().toStdString(),
              FormatParameter(*Parameters().find(Pitch), pitch));
}

TEST_F(WorkflowTest, CompareWithAModeRecalledOrStoredListsWhatChangedSince) {
    // The box's current image is stored as system mode 2 named "KTV"; the source list shows it as
    // "3-KTV", one higher than the index.
    box().modes().store(ModeList::System, 2, box().store(), "KTV");
    auto* modes = get<ComboBox>("system.mode");
    const auto choose = [&](int index) {
        modes->setCurrentIndex(index);
        emit modes->activated(index);
    };
    // Recalling mode 2 reloads the image, so the test waits for the link to be online again.
    choose(2);
    get<QAbstractButton>("systemModeRecall")->click();
    ASSERT_TRUE(time.runUntil([&] { return app.engine().online(); }, 60000));
    settle();
    move("music.pitch", store().value(Pitch) + 1);
    // Storing the edited image as mode 4 ("5-Duet") leaves only the later gain move differing from
    // it.
    choose(4);
    get<Edit>("systemModeNameEdit")->setText("Duet");
    get<QAbstractButton>("systemModeStore")->click();
    ASSERT_TRUE(time.runUntil([&] { return app.engine().online(); }, 60000));
    settle();
    move("music.eq.1.gain.bar", store().value(Band1Gain) + 10);

    get<ToolButton>("compareButton")->click();
    CompareDialog* dialog = app.workflows().compareDialog();
    auto* sources = dialog->findChild<QComboBox*>("CompareSourceBox");
    const struct {
        const char* source;
        std::vector<Tag> differing;
    } cases[] = {
        {"设备模式: 3-KTV", {Pitch, Band1Gain}},
        {"设备模式: 5-Duet", {Band1Gain}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // findText gives -1 for a missing entry, which the assertion catches before compareWith is
        // called.
        const int index = sources->findText(QString::fromUtf8(c.source));
        ASSERT_GE(index, 0);
        dialog->compareWith(index);
        std::vector<Tag> differing;
        for (const PresetDifference& d : dialog->differences())
            differing.push_back(d.tag);
        // Differences come back in tag order, so pitch is listed before band 1 gain.
        EXPECT_EQ(differing, c.differing);
    }
}

// The window title and the title strip's caption both carry the unsaved mark.
TEST_F(WorkflowTest, TheTitleMarksAnEditUntilItIsSaved) {
    const auto title = [this] { return app.window().windowTitle().toStdString(); };
    const std::string saved = title();
    EXPECT_FALSE(saved.ends_with(" *"));
    move("music.pitch", store().value(Pitch) + 1);
    EXPECT_EQ(title(), saved + " *");
    EXPECT_TRUE(get<QLabel>("titleCaption")->text().endsWith(" *"));

    get<Edit>("setupFileNameEdit")->setText("room");
    get<QAbstractButton>("setupFileSave")->click();
    settle();
    EXPECT_EQ(title(), saved);
    EXPECT_FALSE(get<QLabel>("titleCaption")->text().endsWith(" *"));

    move("music.pitch", store().value(Pitch) + 1);
    EXPECT_EQ(title(), saved + " *");
    // Undoing back to the saved image clears the mark again, so it follows the image against the
    // saved one, not just the fact that an edit was made.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title(), saved) << "undone back to the saved image";
}

TEST_F(WorkflowTest, ClosingAsksOnlyWhenSomethingIsUnsaved) {
    struct Case {
        const char* what;
        bool edit;
        UnsavedAnswer answer;
        const char* fileName;
        bool asked;
        bool closes;
    };
    // Order matters: "nothing to save" follows "saved first", whose save leaves nothing unsaved.
    // Edits from the cancelled cases stay in the image for the next case.
    const Case cases[] = {
        {"cancelled", true, UnsavedAnswer::Cancel, "", true, false},
        {"saving without a name", true, UnsavedAnswer::Save, "", true, false},
        {"saved first", true, UnsavedAnswer::Save, "before-close", true, true},
        {"nothing to save", false, UnsavedAnswer::Cancel, "", false, true},
        {"discarded", true, UnsavedAnswer::Discard, "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that closed the window shows it again before the next one.
        app.window().show();
        if (c.edit)
            move("music.pitch", store().value(Pitch) + 1);
        questions.clear();
        answer = c.answer;
        get<Edit>("setupFileNameEdit")->setText(QString::fromLatin1(c.fileName));
        app.window().close();
        EXPECT_EQ(questions.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(!app.window().isVisible(), c.closes);
        if (c.asked) {
            EXPECT_EQ(questions[0], "当前参数已修改，尚未保存到电脑。是否先保存为预设文件?");
        }
        const bool toldWhy = std::find(demo.prompter.messages.begin(), demo.prompter.messages.end(),
                                       "请先在文件名框中输入预设文件的名称，再保存。") !=
                             demo.prompter.messages.end();
        // The name prompt must appear only when Save is answered with an empty file name; then the
        // window stays open.
        EXPECT_EQ(toldWhy, c.answer == UnsavedAnswer::Save && std::string(c.fileName).empty());
        demo.prompter.messages.clear();
    }
    // Only the "saved first" case writes a file, under the presets folder's Mode/R9Mode path.
    EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(presets.path().toStdString()) / "Mode" /
                                        "R9Mode" / "before-close.Nddt"));
}

// Each case leaves the link, edits band 1 gain 5 above the box's value, then clicks connect and
// answers the question with the choice's English caption.
TEST_F(WorkflowTest, LinkingWithOffLineChangesAsksWhetherToSendThem) {
    const struct {
        const char* choice;
        bool links;
        bool kept;
    } cases[] = {
        {"Cancel", false, true},
        {"Discard", true, false},
        {"Send to box", true, true},
    };
    get<QAbstractButton>("languageButton")->click(); // English
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        get<QAbstractButton>("disconnectButton")->click();
        settle();
        // The box's value is read again in each case, since a case that sent its change has moved
        // it.
        const int boxGain = box().store().value(Band1Gain);
        move("music.eq.1.gain.bar", boxGain + 5);
        ASSERT_TRUE(marked());
        demo.prompter.questions.clear();
        demo.prompter.choices = {c.choice};
        QTest::mouseClick(get("connectButton"), Qt::LeftButton);
        // Discard takes the box's value; Cancel keeps the edit unlinked; Send keeps it and writes
        // it to the box.
        const int expected = c.kept ? boxGain + 5 : boxGain;
        if (c.links) {
            ASSERT_TRUE(time.runUntil(
                [&] { return linkedAndIdle() && box().store().value(Band1Gain) == expected; },
                60000));
        }
        settle();
        ASSERT_EQ(demo.prompter.questions.size(), 1u);
        EXPECT_TRUE(demo.prompter.questions[0].starts_with(
            "Confirm|The console holds changes the box has not received."));
        // A running search timer counts as linking begun, as does being online.
        EXPECT_EQ(app.engine().timerRunning(LinkTimer::Search) || app.engine().online(), c.links);
        EXPECT_EQ(store().value(Band1Gain), expected);
        EXPECT_EQ(get<TrackBar>("music.eq.1.gain.bar")->value(), expected);
        EXPECT_EQ(get("undoButton")->isEnabled(), c.kept) << "the edit stays undoable";
        EXPECT_EQ(marked(), c.kept);
        // Only the cancelled case leaves changes unsent, since the other two link and either send
        // or drop them.
        EXPECT_EQ(app.workflows().unsent(), !c.links);
    }
}

TEST_F(WorkflowTest, ChangesLeftUnsentByALostLinkAreAskedAboutToo) {
    // The box takes the first write but never answers; the second waits in
    // the queue until the link is lost.
    constexpr Tag Band2Gain = makeTag(PageMusic, 17);
    const int gain = store().value(Band2Gain);
    // A silent box receives writes but never answers, so the link waits, resends and is lost in
    // virtual time.
    box().faults().setSilent(true);
    move("music.eq.1.gain.bar", store().value(Band1Gain) + 5);
    move("music.eq.2.gain.bar", gain + 5);
    ASSERT_TRUE(time.runUntil([&] { return !app.engine().online(); }, 60000));
    ASSERT_EQ(box().store().value(Band2Gain), gain);
    EXPECT_TRUE(app.workflows().unsent());
    box().faults().setSilent(false);
    demo.prompter.questions.clear();
    // The send choice's caption in the console's starting language, which this test does not
    // switch.
    demo.prompter.choices = {"发送到设备"};
    QTest::mouseClick(get("connectButton"), Qt::LeftButton);
    ASSERT_TRUE(time.runUntil(
        [&] { return linkedAndIdle() && box().store().value(Band2Gain) == gain + 5; }, 60000));
    settle();
    EXPECT_EQ(demo.prompter.questions.size(), 1u);
    EXPECT_FALSE(app.workflows().unsent());
}

TEST_F(WorkflowTest, AnOffLineSystemSwitchReachesTheBoxWhenSent) {
    get<QAbstractButton>("disconnectButton")->click();
    settle();
    ChooseTabs(app.window(), {"viewSelectorAux"});
    // The switch also sets the music page's parameter 8, and both must reach the box once sent.
    get<QAbstractButton>("system.lr_locked.on")->click(); // the links and the switch
    settle();
    demo.prompter.choices = {"发送到设备"};
    QTest::mouseClick(get("connectButton"), Qt::LeftButton);
    ASSERT_TRUE(time.runUntil(
        [&] {
            return linkedAndIdle() && box().store().value(LrLocked) == 1 &&
                   box().store().value(makeTag(PageMusic, 8)) == 1;
        },
        60000));
    settle();
    EXPECT_FALSE(app.workflows().unsent());
}

TEST_F(WorkflowTest, ChangesSentToALockedBoxWaitForItsPassword) {
    get<QAbstractButton>("disconnectButton")->click();
    settle();
    // With the box's system value 4 at 1 and a password set, the console is expected to find it
    // locked after linking.
    box().store().setValue(PageSystem, 4, 1);
    box().setDevicePassword("2468");
    const int gain = box().store().value(Band1Gain);
    move("music.eq.1.gain.bar", gain + 5);
    demo.prompter.choices = {"发送到设备"};
    QTest::mouseClick(get("connectButton"), Qt::LeftButton);
    ASSERT_TRUE(time.runUntil([&] { return linkedAndIdle(); }, 60000));
    // A workflow tick gives queued changes their chance to go out; the box must still not take
    // them while locked.
    app.workflows().tick();
    settle();
    ASSERT_TRUE(app.console().locked());
    EXPECT_EQ(box().store().value(Band1Gain), gain) << "nothing reaches a locked box";
    EXPECT_EQ(store().value(Band1Gain), gain + 5) << "the change is kept";

    get<Edit>("unlockPasswordEdit")->setText(QStringLiteral("2468"));
    get<QAbstractButton>("unlockConfirm")->click();
    // Unlocking and ticking again lets the kept change reach the box.
    app.workflows().tick();
    ASSERT_TRUE(time.runUntil(
        [&] { return linkedAndIdle() && box().store().value(Band1Gain) == gain + 5; }, 60000));
}

TEST_F(WorkflowTest, ADownloadThatCameByItselfAsksBeforeItsValuesStay) {
    // Changes made while the console searches, then the link comes up.
    get<QAbstractButton>("disconnectButton")->click();
    settle();
    const int gain = box().store().value(Band1Gain);
    move("music.eq.1.gain.bar", gain + 5);
    demo.prompter.choices = {"Cancel"};
    QTest::mouseClick(get("connectButton"), Qt::LeftButton); // cancelled: nothing starts
    // Starts linking as a device arriving would, without the connect button's question, so the
    // question must come once the download has arrived.
    app.engine().pressLinkButton();                          // as a device arriving would
    demo.prompter.questions.clear();
    demo.prompter.choices = {"发送到设备"};
    ASSERT_TRUE(time.runUntil(
        [&] { return linkedAndIdle() && box().store().value(Band1Gain) == gain + 5; }, 60000));
    ASSERT_EQ(demo.prompter.questions.size(), 1u);
    EXPECT_EQ(store().value(Band1Gain), gain + 5);
    // After sending, every control shows the value the store holds.
    EXPECT_EQ(ShownDifferingFromStore(app.console()), std::vector<std::string>{});
}

TEST_F(WorkflowTest, WhatIsShownIsWhatIsHeldAfterAFailedReloadAReloadAndAnUpload) {
    move("music.pitch", store().value(Pitch) + 1);
    // The mode's image is the box's with pitch 2 lower and band 1 gain 10 higher, stored as system
    // mode 2.
    ParameterStore mode = box().store();
    mode.setValue(Pitch, mode.value(Pitch) - 2);
    mode.setValue(Band1Gain, mode.value(Band1Gain) + 10);
    box().modes().store(ModeList::System, 2, mode, "KTV");
    const ParameterStore before = store();
    const QString title = app.window().windowTitle();

    // The box goes silent half-way through the reload a recall starts.
    chooseSystemMode(2);
    get<QAbstractButton>("systemModeRecall")->click();
    // Waits until the reload is half done before silencing the box, so the link is lost
    // mid-transfer.
    ASSERT_TRUE(time.runUntil([&] { return app.statusDialog().percent() >= 50; }, 60000));
    box().faults().setSilent(true);
    ASSERT_TRUE(time.runUntil([&] { return !app.engine().transferRunning(); }, 60000));
    ASSERT_FALSE(app.engine().online());
    // A failed reload leaves the console's edited values, the shown values, the title and the
    // history as they were before the recall.
    EXPECT_EQ(DifferingWrites(before, store(), ImageScope::Edits), std::vector<ParameterWrite>{});
    EXPECT_EQ(ShownDifferingFromStore(app.console()), std::vector<std::string>{});
    EXPECT_EQ(app.window().windowTitle(), title) << "the mark as it was";
    EXPECT_TRUE(get("undoButton")->isEnabled()) << "the history as it was";

    box().faults().setSilent(false);
    // Relinking is answered by dropping the console's held changes, so a second recall then
    // completes.
    demo.prompter.choices = {"Discard", "放弃修改"};
    QTest::mouseClick(get("connectButton"), Qt::LeftButton);
    ASSERT_TRUE(time.runUntil([&] { return linkedAndIdle(); }, 60000));
    chooseSystemMode(2);
    get<QAbstractButton>("systemModeRecall")->click();
    ASSERT_TRUE(time.runUntil(
        [&] { return linkedAndIdle() && store().value(Band1Gain) == mode.value(Band1Gain); },
        60000));
    EXPECT_EQ(ShownDifferingFromStore(app.console()), std::vector<std::string>{}) << "reload";

    get<Edit>("setupFileNameEdit")->setText("room");
    get<QAbstractButton>("setupFileSave")->click(); // save
    move("music.eq.1.gain.bar", store().value(Band1Gain) - 20);
    // Loading the saved "room" file uploads it, bringing the box back to the mode's gain from
    // before the -20 move.
    get<QAbstractButton>("setupFileLoad")->click(); // load: an upload follows
    ASSERT_TRUE(time.runUntil(
        [&] { return linkedAndIdle() && box().store().value(Band1Gain) == mode.value(Band1Gain); },
        60000));
    EXPECT_EQ(ShownDifferingFromStore(app.console()), std::vector<std::string>{}) << "upload";
}

TEST_F(WorkflowTest, UndoingTheLeftRightSwitchTakesBackAllFourValues) {
    const int before[] = {store().value(LrLocked), store().value(makeTag(PageMusic, 8)),
                          store().value(makeTag(PageMusic, 89)),
                          store().value(makeTag(PageMusic, 90))};
    // The test needs the switch off at the start, so that turning it on changes all four values.
    ASSERT_EQ(before[0], 0) << "the demo box starts with independent left and right";
    ChooseTabs(app.window(), {"viewSelectorAux", "viewSelectorMusic"});
    get<QAbstractButton>("system.lr_locked.on")->click();
    settle();
    ASSERT_EQ(box().store().value(LrLocked), 1);
    // With left and right locked, the left channel's link control is hidden.
    ASSERT_FALSE(get("channelLinkLeft")->isVisibleTo(&app.window()));
    writes();

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box().store().value(LrLocked), before[0]);
    EXPECT_EQ(box().store().value(makeTag(PageMusic, 8)), before[1]);
    EXPECT_EQ(box().store().value(makeTag(PageMusic, 89)), before[2]);
    EXPECT_EQ(box().store().value(makeTag(PageMusic, 90)), before[3]);
    // Either the off button's state is 0 or it is drawn pressed; the test accepts both.
    EXPECT_TRUE(get<BitmapButton>("system.lr_locked.off")->state() == 0 ||
                get<BitmapButton>("system.lr_locked.off")->look() == BitmapButton::Look::Down);
    EXPECT_TRUE(get("channelLinkLeft")->isVisibleTo(&app.window())) << "the view follows";
    // All four values come back in one Ctrl+Z, leaving nothing more to undo.
    EXPECT_FALSE(get("undoButton")->isEnabled()) << "one step";
}

TEST_F(WorkflowTest, TypedTextIsCommittedBeforeAnUndoOrATuningSwitch) {
    const int pitch = store().value(Pitch);
    const int gain = store().value(Band1Gain);
    move("music.pitch", pitch + 1);
    auto* edit = get<Edit>("music.eq.1.gain");
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    // The typed "3.4dB" is not committed yet; Ctrl+Z on the edit must first commit it and then
    // undo that commit.
    QTest::keyClicks(edit, "3.4dB");
    writes();

    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(store().value(Pitch), pitch + 1) << "not another control's step";
    EXPECT_EQ(store().value(Band1Gain), gain) << "the typed value, undone";
    key(Qt::Key_Y, Qt::ControlModifier);
    // ParseValue turns the shown 3.4 dB into the stored integer the redo must restore.
    EXPECT_EQ(store().value(Band1Gain), ParseValue(ValueKind::Gain, 3.4)) << "and redone";

    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, "-2");
    // "-2" is typed without Enter; switching tunings commits it first, so it reaches both store
    // and box.
    get<ToolButton>("tuningAButton")->click();
    settle();
    EXPECT_EQ(store().value(Band1Gain), ParseValue(ValueKind::Gain, -2.0));
    EXPECT_EQ(box().store().value(Band1Gain), ParseValue(ValueKind::Gain, -2.0));
}

// A graph point drags band 1's gain and its music parameter 11 together; the volume marker's case
// names no tag, only that something changed.
TEST_F(WorkflowTest, OneDragOfAGraphPointOrAVolumeMarkerIsOneUndoStep) {
    const struct {
        const char* marker;
        std::vector<Tag> moved;
    } cases[] = {
        {"bandMarker1", {Band1Gain, makeTag(PageMusic, 11)}},
        {"system.volume.max.music.marker", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        auto* marker = get(c.marker);
        const ParameterStore before = store();
        const QPoint grip(7, 7);
        QTest::mousePress(marker, Qt::LeftButton, Qt::NoModifier, grip);
        // Twelve moves of (-3, +2) each, one per turn of the loop, end at (-36, +24), where the
        // release happens.
        for (int step = 1; step <= 12; ++step) {
            // Held button is LeftButton while the event's own button is NoButton, as Qt sends a
            // move during a drag.
            QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(-step * 3, step * 2)),
                             marker->mapToGlobal(QPointF(grip + QPoint(-step * 3, step * 2))),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(marker, &move);
            settle();
        }
        QTest::mouseRelease(marker, Qt::LeftButton, Qt::NoModifier, grip + QPoint(-36, 24));
        settle();
        const std::vector<ParameterWrite> dragged =
            DifferingWrites(before, store(), ImageScope::Edits);
        ASSERT_FALSE(dragged.empty());
        for (Tag tag : c.moved)
            EXPECT_NE(store().value(tag), before.value(tag));
        // However many moves the drag took, one Ctrl+Z restores every edited value.
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(DifferingWrites(before, store(), ImageScope::Edits),
                  std::vector<ParameterWrite>{})
            << "one Ctrl+Z";
    }
}

TEST_F(WorkflowTest, CompareIsModalCountsInTheSingularAndIgnoresAResetAction) {
    get<QAbstractButton>("languageButton")->click(); // English
    get<Edit>("setupFileNameEdit")->setText("room");
    get<QAbstractButton>("setupFileSave")->click();
    settle();
    // After the reset and its undo, only the pitch move should differ from the saved file.
    get<QAbstractButton>("eqResetButton")->click(); // the reset command is kept in the image
    settle();
    key(Qt::Key_Z, Qt::ControlModifier);
    move("music.pitch", store().value(Pitch) + 1);

    get<ToolButton>("compareButton")->click();
    CompareDialog* dialog = app.workflows().compareDialog();
    EXPECT_TRUE(dialog->isModal());
    ASSERT_EQ(dialog->differences().size(), 1u);
    EXPECT_EQ(dialog->differences()[0].tag, Pitch);
    // One difference is counted in the singular.
    EXPECT_EQ(dialog->findChild<QLabel*>("CompareSummary")->text(), "1 difference");
    dialog->close();

    key(Qt::Key_Z, Qt::ControlModifier);
    // The same dialog object opens again; with no differences the table is hidden and the summary
    // says so.
    get<ToolButton>("compareButton")->click();
    auto* list = dialog->findChild<QTableWidget*>("CompareList");
    EXPECT_TRUE(dialog->differences().empty());
    EXPECT_FALSE(list->isVisible()) << "no empty table with column numbers";
    EXPECT_TRUE(dialog->findChild<QLabel*>("CompareSummary")->text().startsWith("No differences"));
    dialog->close();
}

} // namespace
} // namespace kdsp::test
