// The link as the user works it: a change made while disconnected, the
// status dialog and the communications window across a language switch,
// and the close button signing the box off.
#include "app/console_app.h"
#include "app/dialogs/comms_window.h"
#include "app/dialogs/status_dialog.h"
#include "app/window/main_window.h"
#include "demo_console.h"
#include "editor_rig.h"
#include "sim/qt/sim_server.h"

#include <QLabel>
#include <QPushButton>

namespace kdsp::test {
namespace {

using Frames = std::vector<std::string>;

TEST_F(EditorRig, AChangeMadeAfterADisconnectNeverLeaves) {
    linkUp();
    // The box's value at PageMusic index 3 is the pitch the slider shows; it is kept so the value
    // after relinking can be checked against it.
    const int pitch = boxStore().value(PageMusic, 3);
    engine.pressUnlinkButton();
    // Unlinking sends exactly one disconnect frame and nothing else.
    EXPECT_EQ(received(), Frames{"disconnect"});

    // Choosing 9 unless the pitch is already 9 makes sure the slider really changes.
    get<TrackBar>("music.pitch")->setValue(pitch == 9 ? 10 : 9);
    EXPECT_EQ(received(), Frames{});

    // Nor when the link is made again: the download shows the box's value.
    engine.pressLinkButton();
    linkUp();
    // Waits for the download after relinking, so both the box's store and the slider are read
    // after it finishes.
    settle();
    EXPECT_EQ(boxStore().value(PageMusic, 3), pitch);
    EXPECT_EQ(get<TrackBar>("music.pitch")->value(), pitch);
}

class DemoConsoleTest : public ::testing::Test {
protected:
    // demo is declared before the references below because members are initialised in declaration
    // order and time and app refer into it.
    template <class T = QWidget> T* get(const char* name) { return demo.get<T>(name); }

    DemoConsole demo;
    VirtualLinkTime& time = demo.time;
    ConsoleApp& app = demo.app;
};

TEST_F(DemoConsoleTest, TheStatusDialogFollowsTheLanguageSwitch) {
    StatusDialog& status = app.statusDialog();
    CommsWindow& comms = app.commsWindow();
    const auto commsTexts = [&comms] {
        // The window title and every push button's text, compared as a whole against the Chinese
        // start.
        QStringList texts{comms.windowTitle()};
        for (const QPushButton* button : comms.findChildren<QPushButton*>())
            texts << button->text();
        return texts;
    };
    const QStringList chineseComms = commsTexts();
    const struct {
        const char* title;
        const char* link;
        const char* warning;
    } languages[] = {
        {"Device Staus", "Off Line", "Please Wait for a moment!"},
        {"设备状态", "设备未连接", "请稍等,可能需要几秒钟才能完成操作！"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.title);
        get<QAbstractButton>("languageButton")->click();
        EXPECT_EQ(status.windowTitle(), QString::fromUtf8(language.title));
        EXPECT_EQ(status.statusText(), QString::fromUtf8(language.link));
        EXPECT_EQ(status.findChild<QLabel*>("warningLabel")->text(),
                  QString::fromUtf8(language.warning));
        // The communications window has one language only.
        EXPECT_EQ(commsTexts(), chineseComms);
    }
}

TEST_F(DemoConsoleTest, ClosingTheWindowSignsTheBoxOff) {
    BoxSimulator& box = app.demoBox()->box();
    app.show();
    // Virtual time runs for up to 60000 until the engine reports the link online.
    ASSERT_TRUE(time.runUntil([&] { return app.engine().online(); }, 60000)) << "no link";
    // Clears what the link-up sent, so only a disconnect sent after closing can satisfy the check
    // below.
    box.clearReceivedFrames();

    app.window().close();
    EXPECT_FALSE(app.window().isVisible());
    // Virtual time runs for up to 5000 more while the received frames are searched for a
    // disconnect.
    EXPECT_TRUE(time.runUntil(
        [&] {
            const std::vector<std::string> frames = Describe(box.receivedFrames());
            return std::find(frames.begin(), frames.end(), "disconnect") != frames.end();
        },
        5000))
        << "the box was not told";
}

} // namespace
} // namespace kdsp::test
