#pragma once

#include "model/commit_recorder.h"
#include "model/edit_history.h"

#include <QObject>
#include <cstdint>

namespace kdsp {

// Watches the console's commits pass the recorder and settles them as undo
// steps:
// the action a commit belongs to is settled once the event that caused it
// has been handled, so a handler that commits a link flag and then copies a
// channel makes one step; while a mouse button is held (a drag of a bar, a
// graph point or a volume marker) everything committed is one step, settled
// after the release. Time is counted in ticks of the workflow clock.
class EditRecording : public QObject, private CommitWatcher {
    Q_OBJECT
public:
    explicit EditRecording(CommitRecorder& recorder);
    ~EditRecording() override;

    void watch(PageTable& store) { recorder_.watch(store); }

    // Records a commit still waiting for the end of its event.
    void settleNow();
    // One tick of the clock that measures the quiet time between the
    // changes of one drag.
    void tick() { ++now_; }

    // Watches the application's mouse buttons from now on.
    void watchMouse();

    EditHistory& history() { return recorder_.history(); }
    CommitRecorder& recorder() { return recorder_; }

signals:
    // The console committed a value (before it is recorded).
    void valueCommitted(Tag storeTag, std::int32_t value);
    // A user action was recorded.
    void recorded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void committed(Tag storeTag, std::int32_t value) override;
    void settleLater();

    CommitRecorder& recorder_;
    std::int64_t now_ = 0;
    bool settleQueued_ = false;
    bool buttonHeld_ = false;
};

} // namespace kdsp
