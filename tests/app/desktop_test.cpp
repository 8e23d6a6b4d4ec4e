// The console as a desktop application: preset files through the file
// dialog, the recent list and drops; its keys; message boxes, tooltips and
// Qt's own texts in the console's language.
#include "app/console_app.h"
#include "app/desktop/manual.h"
#include "app/desktop/qt_translations.h"
#include "app/dialogs/message_prompter.h"
#include "app/dialogs/status_dialog.h"
#include "app/window/control_names.h"
#include "app/window/main_window.h"
#include "app/workflows/workflows.h"
#include "demo_console.h"
#include "every_tab.h"
#include "model/parameter_catalogue.h"
#include "presets/preset_messages.h"
#include "sim/qt/sim_server.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace kdsp::test {
namespace {

// The store slot read by pitch() and compared with the box's store after a load. It is music page
// slot 3.
constexpr Tag PitchTag = makeTag(PageMusic, 3);

// Each test gets its own DemoConsole, with its own preset folder, settings and virtual link time.
// `questions` and `answer` are declared before `demo` because the asker lambda handed to it reads
// them through `this`. The references `time` and `app` are bound after `demo` exists.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.show();
        // Setup runs virtual time for up to 60000 until the engine reports online. If it never
        // does, the ASSERT fails the setup and the test body does not run.
        ASSERT_TRUE(time.runUntil([&] { return app.engine().online(); }, 60000)) << "no link";
    }
    template <class T = QWidget> T* get(const char* name) { return demo.get<T>(name); }
    void settle() {
        // The predicate is never true, so the full span of 200 always elapses on the virtual
        // clock.
        time.runUntil([] { return false; }, 200);
    }
    void setPitch(int value) {
        // The pitch is moved through the music.pitch track bar, so the change takes the same path
        // as a user's edit.
        get<TrackBar>("music.pitch")->setValue(value);
        settle();
    }
    int pitch() { return app.console().model().store().value(PitchTag); }
    // Keys typed into the main window, which the user has clicked first
    // (the status dialog of a transfer may have been the active window).
    void activate() {
        // Key clicks go to the window's handle, so that window must be active before typing.
        app.window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app.window()));
    }
    // Modifiers default to Control, so key(Qt::Key_O) is Ctrl+O.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        activate();
        QTest::keyClick(app.window().windowHandle(), key, modifiers);
        settle();
    }
    void type(const char* text) {
        activate();
        // Each character is sent as a separate unmodified key click.
        for (const char* c = text; *c != 0; ++c)
            QTest::keyClick(app.window().windowHandle(), *c);
        settle();
    }
    // Every preset file lives in the run's temporary presets folder.
    QString file(const char* name) { return demo.presets.filePath(QString::fromLatin1(name)); }

    // The asker counts each unsaved-change question and returns whatever `answer` holds at that
    // moment.
    int questions = 0;
    UnsavedAnswer answer = UnsavedAnswer::Cancel;
    DemoConsole demo{{}, [this](const UnsavedQuestion&) {
                         ++questions;
                         return answer;
                     }};
    VirtualLinkTime& time = demo.time;
    ConsoleApp& app = demo.app;
};

// Saved anywhere through the dialog in each form, changed, then opened
// again: the console and the box hold the file, after the question about
// the unsaved change.
TEST_F(DesktopTest, PresetFilesOpenAndSaveAnywhereInEveryForm) {
    // The same round trip runs once for each file suffix.
    for (const char* name : {"anywhere.Nddt", "anywhere.toml"}) {
        SCOPED_TRACE(name);
        setPitch(3);
        demo.chosenFile = file(name);
        demo.dialogs.clear();
        // Ctrl+Shift+S opens the dialog, and the stubbed chooseFile returns chosenFile.
        key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(QFile::exists(demo.chosenFile));
        EXPECT_FALSE(app.workflows().unsaved());

        // A new unsaved change makes the following Ctrl+O ask exactly one question.
        setPitch(-4);
        questions = 0;
        // Discard lets the open go ahead and drop the -4.
        answer = UnsavedAnswer::Discard;
        key(Qt::Key_O);
        // `dialogs` was cleared before the save, so it holds exactly Save then Open.
        EXPECT_EQ(demo.dialogs,
                  (std::vector{PresetFileActions::Use::Save, PresetFileActions::Use::Open}));
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(pitch(), 3);
        EXPECT_EQ(get<TrackBar>("music.pitch")->value(), 3);
        EXPECT_FALSE(app.workflows().unsaved());
        // The console holds the file at once; the box is waited for, up to 60000 of virtual time.
        ASSERT_TRUE(time.runUntil(
            [&] { return app.engine().online() && demo.box().store().value(PitchTag) == 3; },
            60000))
            << "the box did not receive the file";
        // A file just opened heads the recent list.
        EXPECT_EQ(app.presetFiles().recentFiles().value(0), demo.chosenFile);
    }
}

TEST_F(DesktopTest, CancellingTheQuestionOrABadFileChangesNothing) {
    QFile bad(file("bad.Nddt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a preset\n");
    bad.close();
    demo.chosenFile = file("good.Nddt");
    // With chosenFile set, Ctrl+Shift+S saves it as good.Nddt.
    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QFile::exists(demo.chosenFile));
    // Adding one ensures the new value differs from the one saved.
    const int changed = pitch() + 1;
    setPitch(changed);
    ASSERT_TRUE(app.workflows().unsaved());

    answer = UnsavedAnswer::Cancel;
    // Answering Cancel to the question stops the load of a valid file.
    EXPECT_FALSE(app.presetFiles().load(file("good.Nddt")));
    answer = UnsavedAnswer::Discard;
    // With Discard, a file with the wrong content and a missing file both fail to load.
    EXPECT_FALSE(app.presetFiles().load(file("bad.Nddt")));
    EXPECT_FALSE(app.presetFiles().load(file("missing.Nddt")));
    // The pitch and the unsaved flag survive all three refused loads.
    EXPECT_EQ(pitch(), changed);
    EXPECT_TRUE(app.workflows().unsaved());
    EXPECT_EQ(demo.prompter.messages.size(), 2u);
}

// Ctrl+S writes the file used last without asking where.
TEST_F(DesktopTest, SaveWritesTheFileUsedLast) {
    // Before any file is used, Ctrl+S has to ask where to save.
    demo.chosenFile = file("last.Nddt");
    key(Qt::Key_S);
    EXPECT_EQ(demo.dialogs.size(), 1u);
    setPitch(2);
    // The second Ctrl+S reuses last.Nddt, so the dialog count stays at 1.
    key(Qt::Key_S);
    EXPECT_EQ(demo.dialogs.size(), 1u);
    EXPECT_FALSE(app.workflows().unsaved());
}

TEST_F(DesktopTest, APresetFileDroppedOnTheWindowIsLoaded) {
    demo.chosenFile = file("dropped.EQdt");
    key(Qt::Key_S);
    ASSERT_TRUE(QFile::exists(demo.chosenFile));
    const Tag hintGain = makeTag(PageHint, 12);
    const int kept = app.console().model().store().value(hintGain);
    // The hint gain is changed in the store directly, with no control involved; loading the
    // dropped file must restore it.
    app.console().model().store().setValue(hintGain, kept + 5);
    // Discard is set so that any question asked during the drop lets the load continue.
    answer = UnsavedAnswer::Discard;

    const struct {
        QString file;
        bool accepted;
    } drags[] = {{file("notes.txt"), false}, {demo.chosenFile, true}};
    for (const auto& drag : drags) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(drag.file)});
        const QPoint at(200, 200);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&app.window(), &enter);
        // Only the drag-enter event decides acceptance; a refused drag is never dropped.
        EXPECT_EQ(enter.isAccepted(), drag.accepted) << qPrintable(drag.file);
        if (!drag.accepted)
            continue;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&app.window(), &drop);
        settle();
    }
    // The drop loaded the saved file, undoing the +5.
    EXPECT_EQ(app.console().model().store().value(hintGain), kept);
}

// While the box's password locks the console only the password box takes
// typing: the access-code box, even opened and clicked, takes none.
TEST_F(DesktopTest, TypingWhileLockedReachesOnlyThePassword) {
    // The lock takes effect on the next link, hence the disconnect and reconnect.
    get<QAbstractButton>("keyLockOn")->click(); // the box locks on the next link
    settle(); // the box has it: no unsent change to ask about on linking
    get<QAbstractButton>("disconnectButton")->click();
    settle();
    get<QAbstractButton>("connectButton")->click();
    QWidget* panel = get("unlockPanel");
    // Waits for both the link and the visible unlock panel.
    ASSERT_TRUE(time.runUntil([&] { return app.engine().online() && panel->isVisible(); }, 60000));

    // Double-clicking the status label opens the access-code box.
    QTest::mouseDClick(get("linkStatusLabel"), Qt::LeftButton);
    auto* access = get<Edit>("accessCodeEdit");
    QTest::mouseClick(access, Qt::LeftButton);
    type("abc12");
    EXPECT_EQ(access->text(), QString());
    // Of "abc12", the access box kept nothing and the password box holds only "12".
    EXPECT_EQ(get<Edit>("unlockPasswordEdit")->text(), QStringLiteral("12"));
}

// Every control that edits a catalogued parameter says what it edits, in
// the language shown: the sheets first shown in English too.
TEST_F(DesktopTest, EveryParameterControlHasATooltipInTheLanguageShown) {
    for (Language language : {Language::English, Language::Chinese}) {
        // The language button is clicked only when the shown language differs from the one wanted.
        if (app.console().language() != language)
            get<QAbstractButton>("languageButton")->click();
        // Every tab is chosen first, so controls on all sheets can be looked up.
        ChooseEveryTab(app.window());
        int controls = 0;
        for (const Parameter& parameter : Parameters().all()) {
            if (ControlNameOf(parameter).empty())
                continue;
            const auto* control =
                app.window().control(QString::fromStdString(ControlNameOf(parameter)));
            // Controls the window does not hold under that name are skipped and not counted.
            if (control == nullptr)
                continue;
            ++controls;
            // The tooltip is checked against the first parameter the control shows, matching the
            // kind rule in the control-names tests.
            const Parameter& shown = *FirstParameterShownBy(ControlNameOf(parameter));
            const std::string& caption =
                language == Language::Chinese ? shown.caption.chinese : shown.caption.english;
            const QString tip = control->toolTip();
            EXPECT_TRUE(tip.contains(QString::fromStdString(caption)))
                << ControlNameOf(parameter) << ": " << tip.toStdString();
            // The tooltip must also contain the parameter's upper bound as FormatParameter formats
            // it.
            EXPECT_TRUE(tip.contains(QString::fromStdString(FormatParameter(shown, shown.upper))))
                << ControlNameOf(parameter) << ": " << tip.toStdString();
        }
        // The count of more than 100 guards against a loop that checked almost nothing.
        EXPECT_GT(controls, 100);
    }
}

// The caption and buttons of a message box the prompter showed.
struct ShownBox {
    // The box is shared through a shared_ptr because the timer lambda fills it while ask() is
    // still running.
    QString title;
    QStringList buttons;
};

TEST(MessagePrompterTest, CaptionsAndButtonsSpeakTheConsoleLanguage) {
    const struct {
        Language language;
        QuestionButtons buttons;
        const char* title;
        QStringList faces;
    } cases[] = {
        {Language::Chinese, QuestionButtons::YesNo, "确认", {"是", "否"}},
        {Language::Chinese, QuestionButtons::OkCancel, "确认", {"确定", "取消"}},
        {Language::English, QuestionButtons::YesNo, "Confirm", {"Yes", "No"}},
    };
    QWidget parent;
    MessagePrompter prompter(&parent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        prompter.setLanguage(c.language);
        auto shown = std::make_shared<ShownBox>();
        // The single-shot timer fires inside the modal loop that ask() starts, and reads the box
        // from activeModalWidget.
        QTimer::singleShot(0, [shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown->title = box->windowTitle();
            for (QAbstractButton* button : box->buttons())
                shown->buttons << button->text().remove('&');
            // Rejecting the box ends the modal loop so that ask() returns.
            box->reject();
        });
        prompter.ask("Confirm", "?", c.buttons);
        EXPECT_EQ(shown->title, QString::fromUtf8(c.title));
        // Both lists are sorted, so the test checks the button faces and not their order.
        QStringList sorted = shown->buttons;
        sorted.sort();
        QStringList wanted = c.faces;
        wanted.sort();
        EXPECT_EQ(sorted, wanted);
    }
}

TEST(StatusDialogTest, TheNetworkIsNamedInTheLanguageShown) {
    StatusDialog dialog;
    auto* port = dialog.findChild<QLabel*>(QStringLiteral("portLabel"));
    dialog.setPortLabel(QStringLiteral("Network"));
    // Before setLanguage is called the dialog shows Chinese, so "Network" appears as 网络.
    EXPECT_EQ(port->text(), QStringLiteral("网络"));
    dialog.setLanguage(Language::English);
    EXPECT_EQ(port->text(), QStringLiteral("Network"));
    dialog.setPortLabel(QStringLiteral("/dev/pts/3"));
    dialog.setLanguage(Language::Chinese);
    // A device path is not one of the translated port names and is shown as given, in either
    // language.
    EXPECT_EQ(port->text(), QStringLiteral("/dev/pts/3"));
}

// Qt's standard buttons (file dialogs, edits' menus) follow the console's
// language through Qt's own translations.
TEST(QtTranslationsTest, StandardButtonsFollowTheLanguage) {
    // A new box is built on each call, so its button text comes from whichever translator is
    // installed at that moment.
    const auto yesText = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes);
        return box.button(QMessageBox::Yes)->text();
    };
    const QString english = yesText();
    QtTranslations translations;
    translations.follow(Language::Chinese);
    // This ASSERT fails the test when Qt's Chinese translations are missing, rather than passing
    // vacuously.
    ASSERT_TRUE(translations.chineseLoaded()) << "Qt's translations are not installed";
    EXPECT_NE(yesText(), english);
    translations.follow(Language::English);
    // Following English again restores the untranslated text.
    EXPECT_EQ(yesText(), english);
}

TEST(ManualTest, TheInstalledReadmeOrTheOneBesideTheProgram) {
    const struct {
        const char* file; // the README made under a fresh folder
        bool found;
    } cases[] = {
        {"share/doc/kdsp/README.md", true},
        {"bin/README.md", true},
        {"share/doc/other/README.md", false},
    };
    // Each case gets a fresh root folder holding bin/ and one README.md at the given path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir root;
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        const QString readme = root.filePath(QString::fromLatin1(c.file));
        QDir().mkpath(QFileInfo(readme).absolutePath());
        QFile(readme).open(QIODevice::WriteOnly);
        // FindManual is given the bin folder, as if the program ran from there.
        const QString found = FindManual(root.filePath(QStringLiteral("bin")));
        // Canonical paths are compared, and a README under another folder's doc path yields an
        // empty result.
        EXPECT_EQ(found, c.found ? QFileInfo(readme).canonicalFilePath() : QString());
    }
}

} // namespace
} // namespace kdsp::test
