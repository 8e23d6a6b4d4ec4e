#pragma once

#include "link/link_timer_driver.h"

#include <QObject>
#include <QTimer>
#include <array>

namespace kdsp {

// The link engine's three timers on the Qt event loop.
class LinkTimers : public QObject, public LinkTimerDriver {
public:
    explicit LinkTimers(TickHandler onTick, QObject* parent = nullptr);

    void start(LinkTimer timer, int intervalMs) override;
    void stop(LinkTimer timer) override;

private:
    QTimer& timer_(LinkTimer timer) { return timers_[static_cast<std::size_t>(timer)]; }

    std::array<QTimer, 3> timers_;
};

} // namespace kdsp
