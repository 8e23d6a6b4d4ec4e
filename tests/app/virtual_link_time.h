#pragma once

// The console's link timers on a virtual clock: a test of the whole console
// against its demo box runs the box's loopback traffic for real and the
// link's waits, resends and polls in virtual time, so a download or a lost
// link takes milliseconds, not seconds.

#include "link/link_timer_driver.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstdint>

namespace kdsp::test {

class VirtualLinkTimers : public LinkTimerDriver {
public:
    explicit VirtualLinkTimers(TickHandler onTick) : onTick_(std::move(onTick)) {}

    void start(LinkTimer timer, int intervalMs) override {
        Slot& slot = slot_(timer);
        if (slot.running && slot.intervalMs == intervalMs)
            return;
        slot = {true, intervalMs, now_ + intervalMs};
    }
    void stop(LinkTimer timer) override { slot_(timer).running = false; }

    std::int64_t now() const { return now_; }

    // Moves the clock to the next expiry, but not past `limit`, and ticks
    // every timer due then (a tick may start or stop the others).
    void advanceTo(std::int64_t limit) {
        std::int64_t next = limit;
        for (const Slot& slot : slots_)
            if (slot.running)
                next = std::min(next, slot.due);
        now_ = std::max(now_, next);
        for (LinkTimer timer : {LinkTimer::Search, LinkTimer::Transfer, LinkTimer::Pacing}) {
            Slot& slot = slot_(timer);
            if (!slot.running || slot.due > now_)
                continue;
            slot.due = now_ + slot.intervalMs;
            onTick_(timer);
        }
    }

private:
    struct Slot {
        bool running = false;
        int intervalMs = 0;
        std::int64_t due = 0;
    };
    Slot& slot_(LinkTimer timer) { return slots_[static_cast<std::size_t>(timer)]; }

    TickHandler onTick_;
    std::array<Slot, 3> slots_{};
    std::int64_t now_ = 0;
};

// Hands the console app its timers and keeps a hold of them for the test.
class VirtualLinkTime {
public:
    LinkTimerFactory factory() {
        return [this](LinkTimerDriver::TickHandler onTick) {
            auto timers = std::make_unique<VirtualLinkTimers>(std::move(onTick));
            timers_ = timers.get();
            return timers;
        };
    }

    // Runs the event loop until it is idle, then the next link tick, until
    // `done` holds or `timeoutMs` of virtual time pass.
    template <typename Done> bool runUntil(Done done, int timeoutMs = 10000) {
        const std::int64_t end = timers_->now() + timeoutMs;
        for (;;) {
            settle();
            if (done())
                return true;
            if (timers_->now() >= end)
                return false;
            timers_->advanceTo(std::min(end, timers_->now() + IdleStepMs));
        }
    }

private:
    static constexpr int IdleStepMs = 20;

    // Loopback bytes take a few turns of the loop: a write is flushed, read
    // by the other side, answered, flushed and read back.
    static void settle() {
        QAbstractEventDispatcher* loop = QThread::currentThread()->eventDispatcher();
        int quiet = 0;
        for (int turn = 0; turn < 200 && quiet < 3; ++turn)
            quiet = loop->processEvents(QEventLoop::AllEvents) ? 0 : quiet + 1;
    }

    VirtualLinkTimers* timers_ = nullptr;
};

} // namespace kdsp::test
