#include "app/controls/buttons.h"
#include "app/window/parts.h"

#include <QAccessible>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <vector>

namespace kdsp::test {
namespace {

using Arrow = SpinButtons::Arrow;

// A pair of arrows in a window styled as the console's, wider and taller
// than the arrows, as a grid cell makes it, counting what it sends.
struct SpinRig {
    explicit SpinRig(Qt::Orientation orientation = Qt::Vertical) {
        window.setStyleSheet(build::ConsoleStyleSheet());
        window.resize(120, 60);
        spin = new SpinButtons(&window, orientation);
        spin->setGeometry(10, 10, 58, 24);
        QObject::connect(spin, &SpinButtons::upClicked, [this] { sent.push_back(Arrow::Up); });
        QObject::connect(spin, &SpinButtons::downClicked, [this] { sent.push_back(Arrow::Down); });
        window.show();
    }

    QPoint centre(Arrow arrow) const { return spin->arrowRect(arrow).center(); }
    std::size_t count(Arrow arrow) const { return std::size_t(std::ranges::count(sent, arrow)); }

    QWidget window;
    SpinButtons* spin = nullptr;
    std::vector<Arrow> sent;
};

// Each arrow where the console always drew it; a click steps once, the
// room a layout adds beyond the arrows takes no click.
TEST(SpinButtons, AClickOnAnArrowStepsOnce) {
    struct Case {
        Qt::Orientation orientation;
        QSize size;
        Arrow arrow;
        QRect rect;
    };
    const Case cases[] = {
        {Qt::Vertical, QSize(12, 18), Arrow::Up, QRect(0, 0, 12, 9)},
        {Qt::Vertical, QSize(12, 18), Arrow::Down, QRect(0, 9, 12, 9)},
        {Qt::Horizontal, QSize(24, 18), Arrow::Up, QRect(12, 0, 12, 18)},
        {Qt::Horizontal, QSize(24, 18), Arrow::Down, QRect(0, 0, 12, 18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << int(c.arrow));
        SpinRig rig(c.orientation);
        EXPECT_EQ(rig.spin->sizeHint(), c.size);
        EXPECT_EQ(rig.spin->minimumSizeHint(), c.size);
        EXPECT_EQ(rig.spin->arrowRect(c.arrow), c.rect);
        // Corners (QTest takes a click at (0, 0) for one at the centre).
        QTest::mouseClick(rig.spin, Qt::LeftButton, {}, c.rect.topRight());
        QTest::mouseClick(rig.spin, Qt::LeftButton, {}, c.rect.bottomLeft());
        EXPECT_EQ(rig.sent, std::vector<Arrow>(2, c.arrow));
        QTest::mouseClick(rig.spin, Qt::LeftButton, {}, QPoint(40, 20));
        QTest::mouseClick(rig.spin, Qt::RightButton, {}, c.rect.center());
        EXPECT_EQ(rig.sent.size(), 2u);
    }
}

// As a tool button: it steps when let go over the arrow it went down on;
// dragged off it comes up, and back on it goes down again.
TEST(SpinButtons, StepsOnlyWhenLetGoOverTheArrowPressed) {
    struct Case {
        const char* what;
        std::vector<Arrow> path; // where the pointer goes after the press on Up
        std::size_t ups;
    };
    const Case cases[] = {
        {"released in place", {}, 1},
        {"dragged onto the other arrow", {Arrow::Down}, 0},
        {"dragged off the arrows", {Arrow::None}, 0},
        {"dragged off and back", {Arrow::None, Arrow::Up}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpinRig rig;
        QTest::mousePress(rig.spin, Qt::LeftButton, {}, rig.centre(Arrow::Up));
        EXPECT_EQ(rig.spin->pushedArrow(), Arrow::Up);
        QPoint at = rig.centre(Arrow::Up);
        for (Arrow to : c.path) {
            at = to == Arrow::None ? QPoint(40, 20) : rig.centre(to);
            QTest::mouseMove(rig.spin, at);
            EXPECT_EQ(rig.spin->pushedArrow(), to == Arrow::Up ? Arrow::Up : Arrow::None);
        }
        QTest::mouseRelease(rig.spin, Qt::LeftButton, {}, at);
        EXPECT_EQ(rig.spin->pushedArrow(), Arrow::None);
        EXPECT_EQ(rig.count(Arrow::Up), c.ups);
        EXPECT_EQ(rig.count(Arrow::Down), 0u);
    }
}

// Held, an arrow steps again and again, and once more when let go.
TEST(SpinButtons, AHeldArrowRepeats) {
    SpinRig rig;
    QTest::mousePress(rig.spin, Qt::LeftButton, {}, rig.centre(Arrow::Down));
    EXPECT_TRUE(rig.sent.empty());
    QTRY_VERIFY(rig.count(Arrow::Down) >= 2);
    const std::size_t held = rig.sent.size();
    QTest::mouseRelease(rig.spin, Qt::LeftButton, {}, rig.centre(Arrow::Down));
    EXPECT_EQ(rig.sent.size(), held + 1);
    EXPECT_EQ(rig.count(Arrow::Up), 0u);
}

// An arrow held while it is greyed or hidden never sees its release: it
// lets go at once and repeats no more, and a greyed pair takes no click.
TEST(SpinButtons, AHeldArrowLetsGoWhenGreyedOrHidden) {
    const std::function<void(SpinButtons&)> takeAway[] = {
        [](SpinButtons& spin) { spin.setEnabled(false); },
        [](SpinButtons& spin) { spin.parentWidget()->hide(); },
    };
    for (const auto& away : takeAway) {
        SpinRig rig;
        QTest::mousePress(rig.spin, Qt::LeftButton, {}, rig.centre(Arrow::Up));
        away(*rig.spin);
        EXPECT_EQ(rig.spin->pushedArrow(), Arrow::None);
        QTest::qWait(SpinButtons::RepeatDelayMs + 2 * SpinButtons::RepeatIntervalMs);
        EXPECT_TRUE(rig.sent.empty());
    }
    SpinRig rig;
    rig.spin->setEnabled(false);
    QTest::mouseClick(rig.spin, Qt::LeftButton, {}, rig.centre(Arrow::Up));
    EXPECT_TRUE(rig.sent.empty());
}

// The wheel over the arrows is left to what they sit on (the sheet
// scrolls), as it was over the buttons they were.
TEST(SpinButtons, LeaveTheWheelToTheSheet) {
    SpinRig rig;
    const QPointF at = rig.centre(Arrow::Up);
    QWheelEvent wheel(at, rig.spin->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(rig.spin, &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_TRUE(rig.sent.empty());
    EXPECT_EQ(rig.spin->focusPolicy(), Qt::NoFocus);
}

// Assistive tools press the arrows through the control's increase and
// decrease actions, which a greyed pair ignores.
TEST(SpinButtons, AssistiveToolsIncreaseAndDecrease) {
    SpinRig rig;
    QAccessibleInterface* spin = QAccessible::queryAccessibleInterface(rig.spin);
    ASSERT_NE(spin, nullptr);
    QAccessibleActionInterface* actions = spin->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList({QAccessibleActionInterface::increaseAction(),
                                                   QAccessibleActionInterface::decreaseAction()}));
    actions->doAction(QAccessibleActionInterface::increaseAction());
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(rig.sent, (std::vector<Arrow>{Arrow::Up, Arrow::Down}));
    rig.spin->setEnabled(false);
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(rig.sent.size(), 2u);
}

// Each arrow looks as the arrow tool button it replaces, in the console's
// style sheet: at rest, pushed and greyed.
TEST(SpinButtons, ArrowsLookAsTheToolButtonsTheyReplace) {
    enum class State { Rest, Pushed, Greyed };
    for (State state : {State::Rest, State::Pushed, State::Greyed}) {
        for (Arrow arrow : {Arrow::Up, Arrow::Down}) {
            SCOPED_TRACE(testing::Message() << int(state) << " " << int(arrow));
            SpinRig rig;
            auto* button = new QToolButton(&rig.window);
            button->setArrowType(arrow == Arrow::Up ? Qt::UpArrow : Qt::DownArrow);
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoRepeat(true);
            button->setGeometry(QRect(QPoint(80, 10), QSize(12, 9)));
            button->show();
            if (state == State::Pushed) {
                button->setDown(true);
                QTest::mousePress(rig.spin, Qt::LeftButton, {}, rig.centre(arrow));
            } else if (state == State::Greyed) {
                button->setEnabled(false);
                rig.spin->setEnabled(false);
            }
            const QImage drawn = rig.spin->grab(rig.spin->arrowRect(arrow)).toImage();
            const QImage expected = button->grab().toImage();
            EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32),
                      expected.convertToFormat(QImage::Format_RGB32));
            if (state == State::Pushed)
                QTest::mouseRelease(rig.spin, Qt::LeftButton, {}, rig.centre(arrow));
        }
    }
}

} // namespace
} // namespace kdsp::test
