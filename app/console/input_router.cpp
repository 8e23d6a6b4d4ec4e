#include "app/console/input_router.h"

#include "app/console/console.h"
#include "app/window/main_window.h"
#include "model/value_scales.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace kdsp {

InputRouter::InputRouter(MainWindow& window, Console& console)
    : window_(window), console_(console) {
    qApp->installEventFilter(this);
}

InputRouter::~InputRouter() {
    qApp->removeEventFilter(this);
}

void InputRouter::stepVolume(std::size_t channel, int step) {
    TrackBar* volume = window_.controls().settings.volumes[channel].current;
    if (volume->isEnabled())
        volume->setPosition(volume->position() + step);
}

bool InputRouter::keyShortcut(int key) {
    // Only the main settings sheet, where the three volumes are, takes them,
    // and only once the console is unlocked.
    if (console_.locked() || window_.controls().settings.pages->currentIndex() != 0)
        return false;
    switch (key) {
    case Qt::Key_Q:
        stepVolume(0, 1);
        return true;
    case Qt::Key_A:
        stepVolume(0, -1);
        return true;
    case Qt::Key_W:
        stepVolume(1, 1);
        return true;
    case Qt::Key_S:
        stepVolume(1, -1);
        return true;
    case Qt::Key_E:
        stepVolume(2, 1);
        return true;
    case Qt::Key_D:
        stepVolume(2, -1);
        return true;
    case Qt::Key_P:
        console_.graphHost().setCaptureFrozen(!console_.graphHost().captureFrozen());
        return true;
    default:
        return false;
    }
}

bool InputRouter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Show)
        console_.start();

    const bool key = event->type() == QEvent::KeyPress;
    const bool wheel = event->type() == QEvent::Wheel;
    if (!key && !wheel)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (target == nullptr || target->window() != &window_)
        return false;
    // The window sees keys before its controls; the control still gets
    // them. A key travels up from the focus widget, so it is taken there.
    if (key) {
        QWidget* focus = window_.focusWidget();
        // A letter typed into an edit (a file or mode name, an access code)
        // is text, not a volume step; the hidden focus sink types nothing.
        const auto* edit = qobject_cast<QLineEdit*>(focus);
        const bool typing = edit != nullptr && edit != window_.controls().tabs.focusSink;
        if (watched == (focus != nullptr ? focus : &window_) && !typing)
            keyShortcut(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
    Edit* active = console_.activeEdit();
    if (!console_.wheelTarget() || active == nullptr)
        return false;
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (delta != 0)
        console_.graphHost().applyTypedText(delta > 0 ? EditAction::StepUp : EditAction::StepDown);
    return true;
}

} // namespace kdsp
