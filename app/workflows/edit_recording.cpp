/*
 * Turns the commits the recorder reports into settled undo steps by choosing when each step ends.
 * A commit outside a drag queues a zero-delay settle, which runs after the current event. A mouse
 * press first settles anything pending. Releasing the last button queues the settle for everything
 * the drag committed.
 */
#include "app/workflows/edit_recording.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>

namespace kdsp {

// Registering as watcher routes the recorder's commits to committed(). The destructor unregisters
// before this object goes away.
EditRecording::EditRecording(CommitRecorder& recorder) : recorder_(recorder) {
    recorder_.setWatcher(this);
}

EditRecording::~EditRecording() {
    recorder_.setWatcher(nullptr);
}

void EditRecording::committed(Tag storeTag, std::int32_t value) {
    emit valueCommitted(storeTag, value);
    if (!buttonHeld_)
        settleLater();
}

void EditRecording::settleLater() {
    // settleQueued_ folds several commits in one event into a single queued settle. With nothing
    // pending, no timer is started.
    if (settleQueued_ || !recorder_.pending())
        return;
    settleQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        settleQueued_ = false;
        // If a press came before the queued settle ran, that press already settled the pending
        // commit and a drag is now under way.
        if (!buttonHeld_)
            settleNow();
    });
}

void EditRecording::settleNow() {
    if (!recorder_.pending())
        return;
    recorder_.settle(now_);
    emit recorded();
}

void EditRecording::watchMouse() {
    QCoreApplication::instance()->installEventFilter(this);
}

bool EditRecording::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (!buttonHeld_)
            settleNow();
        buttonHeld_ = true;
        break;
    case QEvent::MouseButtonRelease:
        // After the release itself: a click's handler commits on it.
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            buttonHeld_ = false;
            settleLater();
        }
        break;
    default:
        break;
    }
    // Returning false lets every event reach its target; the filter only watches.
    return false;
}

} // namespace kdsp
