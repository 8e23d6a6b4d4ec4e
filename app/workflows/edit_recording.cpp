#include "app/workflows/edit_recording.h"

#include <QTimer>

namespace kdsp {

void EditRecording::sendParameter(Tag storeTag, std::int32_t value) {
    recorder_.sendParameter(storeTag, value);
    emit committed(storeTag, value);
    if (settleQueued_ || !recorder_.pending())
        return;
    settleQueued_ = true;
    QTimer::singleShot(0, this, &EditRecording::settleNow);
}

void EditRecording::settleNow() {
    settleQueued_ = false;
    if (!recorder_.pending())
        return;
    recorder_.settle(now_);
    emit recorded();
}

} // namespace kdsp
