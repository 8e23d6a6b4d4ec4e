#pragma once

#include "link/link_events.h"

#include <functional>
#include <memory>

namespace kdsp {

// Runs the link engine's three timers for a host: the engine decides when
// each runs and how fast, the driver calls its tick handler on each expiry.
// Qt timers in the product, a virtual clock in tests.
class LinkTimerDriver {
public:
    using TickHandler = std::function<void(LinkTimer)>;

    virtual ~LinkTimerDriver() = default;

    // Starts `timer` at `intervalMs`; a running timer keeps its phase when
    // the interval is the same and restarts at a new one.
    virtual void start(LinkTimer timer, int intervalMs) = 0;
    virtual void stop(LinkTimer timer) = 0;
};

// Makes the driver that calls `onTick`.
using LinkTimerFactory =
    std::function<std::unique_ptr<LinkTimerDriver>(LinkTimerDriver::TickHandler onTick)>;

} // namespace kdsp
