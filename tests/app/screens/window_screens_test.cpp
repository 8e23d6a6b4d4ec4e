// The window on a small screen and on a large, scaled one: it fits, it
// grows where the work is, it comes back where it was, and the graph is
// drawn at the screen's resolution.
#include "app/console/console.h"
#include "app/controls/containers.h"
#include "app/controls/graph_image.h"
#include "app/graph/graph_controller.h"
#include "app/window/main_window.h"
#include "app/window/window_placement.h"
#include "tests/app/console_fixture.h"
#include "tests/app/graph/graph_fixture.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace kdsp::test {
namespace {

QScreen* screenNamed(const char* name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(name))
            return screen;
    ADD_FAILURE() << "no screen " << name;
    return QGuiApplication::primaryScreen();
}

void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

TEST(WindowPlacement, FittedGeometryTable) {
    const QSize design(MainWindow::DesignWidth, MainWindow::DesignHeight);
    const struct {
        const char* screen;
        QRect available;
        QRect expected;
    } cases[] = {
        // Room enough: the design size, centred.
        {"1920x1080", {0, 0, 1920, 1080}, {357, 235, 1205, 609}},
        // A 1024 x 768 screen: narrower, inside the work area.
        {"1024x768", {0, 0, 1024, 768}, {8, 79, 1008, 609}},
        // A work area below a panel on a 1024 x 600 screen.
        {"1024x600 with a panel", {0, 32, 1024, 568}, {8, 56, 1008, 520}},
        // Smaller than the minimum: the minimum, its corner on the work area.
        {"800x480", {0, 0, 800, 480}, {0, 0, 960, 500}},
        // A second screen to the right.
        {"second screen", {1920, 0, 1280, 1024}, {1957, 207, 1205, 609}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedGeometry(design, MainWindow::MinimumSize, c.available), c.expected)
            << c.screen;
}

// A first start on a 1024 x 600 screen: the window, with the link button,
// lies on the screen, and nothing needs scrolling sideways, in either
// language.
TEST(WindowOnScreens, AtFirstStartTheWindowFitsASmallScreen) {
    RecordingSink sink;
    RecordingPrompter prompter;
    MainWindow window;
    ParameterStore parameters = StartupStore();
    Console console(window, parameters, sink, prompter);
    window.setScreen(screenNamed("small"));
    FitToScreen(window);
    window.show();
    for (Language language : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(static_cast<int>(language));
        console.setLanguage(language);
        settle();
        const QRect screen = window.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(window.frameGeometry())) << window.frameGeometry().x();
        QWidget* link = window.controls().tabs.link;
        const QRect linkPlace(link->mapTo(&window, QPoint(0, 0)), link->size());
        EXPECT_TRUE(window.rect().contains(linkPlace));
        EXPECT_FALSE(window.scrollArea()->horizontalScrollBar()->isVisible())
            << window.scrollArea()->widget()->minimumSizeHint().width();
    }
}

// A taller, wider window gives the band strips and the graph more room.
TEST(WindowOnScreens, ExtraRoomGoesToTheBandStripAndTheGraph) {
    MainWindow window;
    window.setScreen(screenNamed("large-scaled"));
    window.show();
    window.resize(MainWindow::MinimumSize);
    settle();
    const WindowControls& c = window.controls();
    const QSize strip = c.pages.musicStrip.box->viewport()->size();
    const QSize graph = c.graph.image->size();
    window.resize(1800, 1000);
    settle();
    EXPECT_GT(c.pages.musicStrip.box->viewport()->width(), strip.width());
    EXPECT_GT(c.pages.musicStrip.box->viewport()->height(), strip.height());
    EXPECT_GT(c.graph.image->width(), graph.width());
    EXPECT_GT(c.graph.image->height(), graph.height() + 200);
}

TEST(WindowOnScreens, SizePlaceAndMaximisedStateAreRemembered) {
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("console.ini")), QSettings::IniFormat);
    MainWindow first;
    EXPECT_FALSE(RestorePlacement(first, settings));
    first.setScreen(screenNamed("large-scaled"));
    const QRect kept(screenNamed("large-scaled")->geometry().topLeft() + QPoint(60, 80),
                     QSize(1300, 700));
    first.setGeometry(kept);
    first.show();
    settle();
    SavePlacement(first, settings);

    MainWindow second;
    ASSERT_TRUE(RestorePlacement(second, settings));
    second.show();
    settle();
    EXPECT_EQ(second.geometry(), kept);
    EXPECT_FALSE(second.isMaximized());

    second.showMaximized();
    settle();
    SavePlacement(second, settings);
    MainWindow third;
    ASSERT_TRUE(RestorePlacement(third, settings));
    third.show();
    settle();
    EXPECT_TRUE(third.isMaximized());
    EXPECT_EQ(third.screen(), screenNamed("large-scaled"));
}

// At 2 device pixels per point the graph's picture has them all.
class ScaledGraphTest : public GraphTest {};

TEST_F(ScaledGraphTest, TheGraphIsDrawnAtTheScreensPixelRatio) {
    window.hide();
    window.setScreen(screenNamed("large-scaled"));
    window.show();
    settle();
    ASSERT_EQ(image()->devicePixelRatio(), 2);
    EXPECT_EQ(picture().size(), image()->size() * 2);
    EXPECT_EQ(picture().devicePixelRatio(), 2);
}

} // namespace
} // namespace kdsp::test
