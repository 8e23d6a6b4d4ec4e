// The whole console against its demo box on loopback: the automatic search
// reaches the box over TCP, the download fills the controls, an edit reaches
// the box, and a box that falls silent is reported lost.
#include "app/console_app.h"
#include "app/controls/inputs.h"
#include "app/controls/labels.h"
#include "app/window/main_window.h"
#include "demo_console.h"
#include "sim/qt/sim_server.h"

#include <gtest/gtest.h>

namespace kdsp::test {
namespace {

TEST(ConsoleEndToEnd, DemoDownloadsEditsAndNoticesALostBox) {
    DemoConsole demo;
    ConsoleApp& app = demo.app;
    VirtualLinkTime& time = demo.time;
    ScriptedPrompter& prompter = demo.prompter;
    ASSERT_NE(app.demoBox(), nullptr);
    BoxSimulator& box = app.demoBox()->box();
    app.show();

    MainWindow& window = app.window();
    ASSERT_TRUE(time.runUntil([&] { return app.engine().transferRunning(); }, 60000));
    // Nothing can be edited while the download runs: it would be overwritten.
    EXPECT_FALSE(window.control<QWidget>("AdvPageControl1")->isEnabled());
    EXPECT_FALSE(window.control<QWidget>("AdvPanel1")->isEnabled());
    ASSERT_TRUE(time.runUntil([&] { return app.engine().online(); }, 60000))
        << "no link to the demo box";
    EXPECT_TRUE(window.control<QWidget>("AdvPageControl1")->isEnabled());
    EXPECT_EQ(window.control<PlainLabel>("LinkLabel")->text(), "设备已连接");
    EXPECT_EQ(window.control<TrackBar>("MusPitchBar")->value(), box.store().value(PageMusic, 3));
    EXPECT_EQ(window.control<Edit>("MusGainEdit1")->text(), "6.0dB") << "the box's band 1 gain";
    EXPECT_EQ(window.control<StatusPane>("SysMusNormalVolPane")->text(), "60");

    window.control<TrackBar>("MusPitchBar")->setValue(9);
    EXPECT_TRUE(time.runUntil([&] { return box.store().value(PageMusic, 3) == 9; }, 5000))
        << "the edit never reached the box";

    box.faults().setSilent(true);
    EXPECT_TRUE(time.runUntil([&] { return !prompter.messages.empty(); }, 10000));
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"已断开连接!"});
    EXPECT_EQ(window.control<PlainLabel>("LinkLabel")->text(), "设备未连接");
}

} // namespace
} // namespace kdsp::test
