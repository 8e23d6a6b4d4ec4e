#include "app/dialogs/status_dialog.h"
#include "console_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <map>

namespace kdsp::test {
namespace {

TEST_F(ConsoleTest, VolumeKeysActOnlyOnTheMainSettingsSheet) {
    auto* music = get<TrackBar>("system.volume.music");
    auto* mic = get<TrackBar>("system.volume.mic");
    get<TrackBar>("system.volume.max.music")->setValue(84);
    get<TrackBar>("system.volume.max.mic")->setValue(84);
    window.activateWindow();
    QTest::keyClick(window.windowHandle(), Qt::Key_Q);
    QTest::keyClick(window.windowHandle(), Qt::Key_Q);
    QTest::keyClick(window.windowHandle(), Qt::Key_W);
    EXPECT_EQ(music->position(), 2);
    EXPECT_EQ(mic->position(), 1);
    EXPECT_TRUE(sink.contains(makeTag(PageVolume, 1), 2));

    get<PageControl>("settingsPages")->setCurrentIndex(1);
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    EXPECT_EQ(music->position(), 2);
}

TEST_F(ConsoleTest, TheWheelStepsTheEditChosenByClicking) {
    auto* frequency = get<Edit>("music.eq.2.freq");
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
    EXPECT_EQ(get<StyledLabel>("bandNumberLabelMusic2")->opaque(), true);
    EXPECT_EQ(get<StyledLabel>("bandNumberLabelMusic1")->opaque(), false);

    // A new tab leaves the wheel to the controls.
    clickTab("viewSelectorMusic");
    EXPECT_FALSE(console.wheelTarget());
}

// In automatic mode the output bands are the box's: an output edit chosen
// before takes no step from the wheel or the keys.
TEST_F(ConsoleTest, AGreyedEditTakesNoInput) {
    clickTab("viewSelectorMain");
    auto* frequency = get<Edit>("output.eq.1.freq");
    QTest::mouseClick(frequency, Qt::LeftButton);
    get<BitmapButton>("outputModeAuto")->click();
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
    for (const char* tab :
         {"viewSelectorMusic", "viewSelectorDynamicEq", "viewSelectorMic1", "viewSelectorEffect",
          "viewSelectorMain", "viewSelectorHint", "viewSelectorRecord", "viewSelectorAux"}) {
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
        {"viewSelectorMusic", "musicBandPan", "musicBandStrip", "music.eq.1.freq",
         "music.eq.15.freq"},
        {"viewSelectorMic1", "micBandPan", "micBandStrip", "mic.eq.1.freq", "mic.eq.20.freq"},
        {"viewSelectorMain", "outputBandPan", "outputBandStrip", "output.eq.1.freq",
         "output.eq.10.freq"},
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

// Where a control lies on the screen.
QPoint screenPlace(const QWidget* widget) {
    return widget->mapToGlobal(QPoint(0, 0));
}

// The title's unsaved mark and the access-code box come and go while the
// user clicks the strip's buttons: no button may move under the pointer.
TEST_F(ConsoleTest, TheTitleStripButtonsStayPut) {
    const WindowControls::Title& title = window.controls().title;
    const QList<QWidget*> buttons = {title.fileMenu,   title.undo,       title.redo,
                                     title.tunings[0], title.tunings[1], title.compare};
    const auto places = [&] {
        QApplication::processEvents(); // the layouts settle
        QList<QPoint> at;
        for (QWidget* button : buttons)
            at << screenPlace(button);
        return at;
    };
    const QList<QPoint> before = places();
    title.caption->setText(title.caption->text() + " *");
    EXPECT_EQ(places(), before) << "unsaved mark";
    title.accessLabel->show();
    title.accessEdit->show();
    EXPECT_EQ(places(), before) << "access-code box";
}

// The window manager moves the window; a press and drag anywhere inside it
// (a greyed control, the background) moves nothing.
TEST_F(ConsoleTest, DraggingInsideTheWindowDoesNotMoveIt) {
    window.editingGate().setBusy(true);
    auto* greyed = get<TrackBar>("music.pitch");
    ASSERT_FALSE(greyed->isEnabled());
    QWidget* background = get("graphFrame");
    const QPoint place = window.pos();
    for (QWidget* target : {static_cast<QWidget*>(greyed), background}) {
        SCOPED_TRACE(qPrintable(target->objectName()));
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QTest::mouseMove(target, QPoint(60, 40));
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
        QApplication::processEvents();
        EXPECT_EQ(window.pos(), place);
    }
}

// Each page tab the user can be shown has a name of its own, in both
// languages.
TEST_F(ConsoleTest, NoTwoPageTabsShareAName) {
    for (int round = 0; round < 2; ++round) {
        std::map<QString, QString> names;
        for (ToolButton* tab : console.bindings().viewSelectors) {
            const auto [other, added] = names.emplace(tab->caption(), tab->objectName());
            EXPECT_TRUE(added) << qPrintable(tab->caption()) << ": " << qPrintable(other->second)
                               << ", " << qPrintable(tab->objectName());
        }
        console.switchLanguage();
    }
}

// The status dialog is a child of the window, under its style sheet; the
// tab row's pale link text must not reach the dialog's white face.
TEST_F(ConsoleTest, TheStatusDialogLinkTextIsReadable) {
    StatusDialog dialog(&window);
    dialog.setStatus(QStringLiteral("设备未连接"), 0);
    dialog.show();
    QApplication::processEvents();
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("linkStatusLabel"));
    ASSERT_NE(label, nullptr);
    const QImage face = dialog.grab().toImage();
    // The darkest pixel of the label is its text.
    int darkest = 255;
    const QRect area(label->mapTo(&dialog, QPoint(0, 0)), label->size());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = std::min(darkest, qGray(face.pixel(x, y)));
    EXPECT_LT(darkest, 110);
}

} // namespace
} // namespace kdsp::test
