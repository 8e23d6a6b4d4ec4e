/*
 * Tests how the console decides, before starting Qt, whether it can open a window, and how it
 * reads its command line. `MissingDisplay` gets the arguments and a lookup into a made-up
 * environment. It returns a one-line hint only when no window could open. `AsksForHelpOrVersion`
 * and `ParseAppOptions` cover the runs that need no window: help, version and screenshot.
 */
#include "app/app_options.h"
#include "app/display_check.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace kdsp {
namespace {

EnvironmentLookup environmentOf(std::map<std::string, QByteArray> variables) {
    // The map is captured by value, so the lookup outlives the caller's copy. An unset name gives
    // an empty QByteArray, and the last case shows an empty DISPLAY counts as unset.
    return [variables](const char* name) {
        const auto found = variables.find(name);
        return found == variables.end() ? QByteArray() : found->second;
    };
}

TEST(DisplayCheck, NamesWhatToSetOnlyWhenQtCouldNotOpenAWindow) {
    struct Case {
        QStringList arguments;
        std::map<std::string, QByteArray> environment;
        bool missing;
    };
    // A `-platform` argument wins over QT_QPA_PLATFORM. An xcb platform needs DISPLAY, and
    // WAYLAND_DISPLAY does not stand in for it.
    const Case cases[] = {
        {{"kdsp-console"}, {}, true},
        {{"kdsp-console"}, {{"DISPLAY", ":0"}}, false},
        {{"kdsp-console"}, {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {{"kdsp-console"}, {{"QT_QPA_PLATFORM", "offscreen"}}, false},
        {{"kdsp-console"}, {{"QT_QPA_PLATFORM", "xcb"}}, true},
        {{"kdsp-console"}, {{"QT_QPA_PLATFORM", "xcb:nograb"}, {"WAYLAND_DISPLAY", "w"}}, true},
        {{"kdsp-console"}, {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, false},
        {{"kdsp-console", "-platform", "offscreen"}, {}, false},
        {{"kdsp-console", "-platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {{"kdsp-console"}, {{"DISPLAY", ""}}, true},
    };
    for (const auto& c : cases) {
        const QString missing = MissingDisplay(c.arguments, environmentOf(c.environment));
        // The joined arguments name the failing row.
        EXPECT_EQ(!missing.isEmpty(), c.missing) << c.arguments.join(' ').toStdString();
        if (c.missing) {
            EXPECT_TRUE(missing.contains("DISPLAY"));
            EXPECT_TRUE(missing.contains("QT_QPA_PLATFORM=offscreen"));
            // The hint must name both ways out and stay on one line.
            EXPECT_FALSE(missing.contains('\n'));
        }
    }
}

TEST(DisplayCheck, HelpAndVersionNeedNoWindow) {
    EXPECT_TRUE(AsksForHelpOrVersion({"kdsp-console", "--demo", "--help"}));
    EXPECT_TRUE(AsksForHelpOrVersion({"kdsp-console", "-v"}));
    EXPECT_FALSE(AsksForHelpOrVersion({"kdsp-console", "--demo"}));
    EXPECT_FALSE(AsksForHelpOrVersion({"--help"})); // the program's own name
}

TEST(AppOptions, ScreenshotHelpAndVersion) {
    // With the version set here, the `--version` text can be matched exactly.
    QCoreApplication::setApplicationVersion("9.8.7");
    QString error;
    const auto shot =
        ParseAppOptions({"kdsp-console", "--demo", "--screenshot", "/tmp/x.png"}, error);
    ASSERT_TRUE(shot) << error.toStdString();
    EXPECT_TRUE(shot->demo);
    EXPECT_EQ(shot->screenshotFile, "/tmp/x.png");
    EXPECT_TRUE(shot->infoText.isEmpty());

    const auto help = ParseAppOptions({"kdsp-console", "--help"}, error);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->infoText.contains("--screenshot"));
    const auto version = ParseAppOptions({"kdsp-console", "--version"}, error);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->infoText, "kdsp-console 9.8.7\n");

    // `--screenshot` with no file after it fails to parse.
    EXPECT_FALSE(ParseAppOptions({"kdsp-console", "--screenshot"}, error));
}

} // namespace
} // namespace kdsp
