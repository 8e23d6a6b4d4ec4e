#include "console_fixture.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <map>

namespace kdsp::test {
namespace {

TEST_F(ConsoleTest, VolumeKeysActOnlyOnTheMainSettingsSheet) {
    auto* music = get<TrackBar>("SysMusNormalVolBar");
    auto* mic = get<TrackBar>("SysMicNormalVolBar");
    get<TrackBar>("SysMusMaxVolBar")->setValue(84);
    get<TrackBar>("SysMicMaxVolBar")->setValue(84);
    window.activateWindow();
    QTest::keyClick(window.windowHandle(), Qt::Key_Q);
    QTest::keyClick(window.windowHandle(), Qt::Key_Q);
    QTest::keyClick(window.windowHandle(), Qt::Key_W);
    EXPECT_EQ(music->position(), 2);
    EXPECT_EQ(mic->position(), 1);
    EXPECT_TRUE(sink.contains(makeTag(PageVolume, 1), 2));

    get<PageControl>("AdvPageControl1")->setCurrentIndex(1);
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    EXPECT_EQ(music->position(), 2);
}

TEST_F(ConsoleTest, TheWheelStepsTheEditChosenByClicking) {
    auto* frequency = get<Edit>("MusFreEdit2");
    QTest::mouseClick(frequency, Qt::LeftButton);
    EXPECT_TRUE(console.wheelTarget());
    EXPECT_EQ(console.activeEdit(), frequency);
    EXPECT_TRUE(sink.sent.empty());

    QWheelEvent up(QPointF(5, 5), frequency->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(frequency, &up);
    // Band 2's frequency is index 25 at start; one step up is 26.
    EXPECT_TRUE(sink.contains(makeTag(0, 16), 26));
    EXPECT_EQ(frequency->text(), "32.5Hz");
    EXPECT_EQ(get<StyledLabel>("MusEQPointLabel2")->opaque(), true);
    EXPECT_EQ(get<StyledLabel>("MusEQPointLabel1")->opaque(), false);

    // A new tab leaves the wheel to the controls.
    clickTab("FormMusTabBtn");
    EXPECT_FALSE(console.wheelTarget());
}

// In automatic mode the output bands are the box's: an output edit chosen
// before takes no step from the wheel or the keys.
TEST_F(ConsoleTest, AGreyedEditTakesNoInput) {
    clickTab("FormMAINTabBtn");
    auto* frequency = get<Edit>("MainFreEdit1");
    QTest::mouseClick(frequency, Qt::LeftButton);
    get<BitmapButton>("AutoModeBtn")->click();
    ASSERT_FALSE(frequency->isEnabled());
    const QString text = frequency->text();
    sink.sent.clear();

    QWheelEvent up(QPointF(5, 5), frequency->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.pageArea(), &up);
    window.activateWindow();
    QTest::keyClick(window.windowHandle(), Qt::Key_Up);
    QTest::keyClick(window.windowHandle(), Qt::Key_Right);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(frequency->text(), text);
}

// Pixels a line edit has for its text: the style's contents rectangle,
// less the two-pixel margin the edit keeps on either side.
int TextRoom(const Edit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    return contents.width() - margins.left() - margins.right() - 4;
}

// At the design size every band edit has room for the widest text of its
// kind, on every sheet.
TEST_F(ConsoleTest, EveryBandTextFitsItsEdit) {
    ASSERT_EQ(window.size(), QSize(MainWindow::DesignWidth, MainWindow::DesignHeight));
    const std::map<ValueKind, QString> widest = {
        {ValueKind::Frequency, "20200Hz"}, {ValueKind::Gain, "-24.0dB"}, {ValueKind::Q, "128.00"}};
    for (const char* tab : {"FormMusTabBtn", "FormDYNBtn", "FormMICATabBtn", "FormEFFTabBtn",
                            "FormMAINTabBtn", "FormHintTabBtn", "FormRECTabBtn", "FormAUXTabBtn"}) {
        clickTab(tab);
        QApplication::processEvents();
        for (const Edit* edit : window.pageArea()->currentWidget()->findChildren<Edit*>()) {
            const auto text = widest.find(edit->valueKind());
            if (text == widest.end() || !edit->isVisibleTo(&window))
                continue;
            EXPECT_GE(TextRoom(*edit), edit->fontMetrics().horizontalAdvance(text->second))
                << qPrintable(edit->objectName());
        }
    }
}

// Each strip's pan bar brings its first and its last band wholly into view.
TEST_F(ConsoleTest, ThePanBarsReachEveryBand) {
    struct Case {
        const char* tab;
        const char* pan;
        const char* box;
        const char* first;
        const char* last;
    } cases[] = {
        {"FormMusTabBtn", "MusPanScrollBar", "MusScrollBox", "MusFreEdit1", "MusFreEdit15"},
        {"FormMICATabBtn", "MicPanScrollBar", "MicScrollBox", "MicFreEdit1", "MicFreEdit20"},
        {"FormMAINTabBtn", "MainPanScrollBar", "MainScrollBox", "MainFreEdit1", "MainFreEdit10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        clickTab(c.tab);
        QApplication::processEvents();
        auto* pan = get<ScrollBar>(c.pan);
        QWidget* viewport = get<ScrollBox>(c.box)->viewport();
        const auto wholly = [viewport](QWidget* edit) {
            const QRect place(edit->mapTo(viewport, QPoint(0, 0)), edit->size());
            return viewport->rect().contains(place);
        };
        pan->setValue(pan->minimum());
        EXPECT_TRUE(wholly(get(c.first)));
        pan->setValue(pan->maximum());
        EXPECT_TRUE(wholly(get(c.last)));
    }
}

TEST(MainWindowTest, MaximiseLeavesTheWorkAreaAndRestoreGivesTheWindowBack) {
    MainWindow window;
    window.show();
    const QRect normal = window.geometry();
    window.control<BitmapButton>(QStringLiteral("RzBmpButton1"))->click();
    EXPECT_TRUE(window.isMaximisedToWorkArea());
    // The offscreen screen is narrower than the window can be made.
    const QRect work = window.screen()->availableGeometry();
    EXPECT_EQ(window.geometry().topLeft(), work.topLeft());
    EXPECT_EQ(window.geometry().height(), work.height());
    window.control<BitmapButton>(QStringLiteral("RzBmpButton1"))->click();
    EXPECT_FALSE(window.isMaximisedToWorkArea());
    EXPECT_EQ(window.geometry(), normal);
}

} // namespace
} // namespace kdsp::test
