// Seeded random fault schedules against the simulated box, in virtual time:
// whatever the box does, every run ends either online with the console's
// image equal to the box, or off line with a message, never stuck in a
// transfer, and "Save Success!" only for a mode the box really stored.
// KDSP_SOAK_SEED=N replays one seed.

#include "engine_rig.h"
#include "link/link_state_texts.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace kdsp {
namespace {

using test::Rig;

constexpr int StepMs = 10;
constexpr int SoakSeeds = 500;
const std::string SaveSuccess = "保存成功!/Save Success!";

class Soak {
public:
    explicit Soak(unsigned seed) : rng_(seed) {
        const Transport transports[] = {Transport::Serial, Transport::Tcp, Transport::Usb};
        transport_ = transports[pick(0, 2)];
        box_ = &rig_.boxOn(transport_);
    }

    void run() {
        injectFault();
        rig_.engine.hidDevicesChanged(); // the first scan starts the search
        advance(pick(0, 8000));
        for (int action = pick(3, 8); action > 0; --action) {
            act();
            advance(pick(0, 3000));
        }
        settle();
    }

    void check() const {
        const LinkEngine& engine = rig_.engine;
        ASSERT_FALSE(engine.timerRunning(LinkTimer::Transfer)) << "stuck in a transfer";
        ASSERT_FALSE(engine.timerRunning(LinkTimer::Search)) << "stuck searching";
        ASSERT_EQ(engine.followUp(), 0) << "stuck waiting for the box to confirm";
        if (engine.online()) {
            for (int page = 0; page <= PageVolume; ++page)
                for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)]; ++slot)
                    ASSERT_EQ(rig_.store.value(page, slot), box_->store().value(page, slot))
                        << "page " << page << " slot " << slot;
        } else {
            ASSERT_FALSE(rig_.host.prompts.empty()) << "off line without a word";
        }
        for (std::size_t i = 0; i < rig_.host.prompts.size(); ++i)
            if (rig_.host.prompts[i] == SaveSuccess) {
                ASSERT_TRUE(storedName_) << "success claimed for no store";
                EXPECT_EQ(box_->modes().name(ModeList::System, StoreIndex), *storedName_);
            }
    }

private:
    static constexpr int StoreIndex = 6;

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    void act() {
        switch (pick(0, 7)) {
        case 0:
        case 1:
            edits();
            break;
        case 2:
            if (quietlyOnline())
                rig_.engine.sendParameter(command::SystemModeRecall, pick(0, 15));
            break;
        case 3:
            store();
            break;
        case 4:
            if (rig_.engine.online())
                rig_.engine.enterState(link_state::UploadAll);
            break;
        case 5:
            injectFault();
            break;
        case 6:
            if (!rig_.engine.online() && !rig_.engine.timerRunning(LinkTimer::Transfer))
                rig_.engine.pressLinkButton();
            break;
        default:
            silenceForAWhile();
            break;
        }
    }

    // What the console's commit does: the image changes, then the link is told.
    void edits() {
        // The console takes no edits while a transfer or a mode command runs.
        if (!rig_.engine.online())
            return;
        for (int n = pick(1, 12); n > 0; --n) {
            const int page = pick(0, PageVolume);
            const int slot = pick(0, SlotCount[static_cast<std::size_t>(page)] - 1);
            const int value = pick(0, 200);
            rig_.store.setValue(page, slot, value);
            rig_.engine.sendParameter(makeTag(page, slot), value);
            advance(StepMs * pick(0, 5));
        }
    }

    void store() {
        if (!quietlyOnline())
            return;
        const std::string name = "Soak " + std::to_string(pick(0, 9999));
        std::string text{static_cast<char>(StoreIndex), '\0'};
        text += name;
        storedName_ = name;
        rig_.engine.sendConfirmedCommand(command::SystemModeStore, text,
                                         link_state::SystemModeStored);
        rig_.engine.awaitAcknowledgement();
    }

    bool quietlyOnline() const {
        return rig_.engine.online() && rig_.engine.acknowledged() &&
               rig_.engine.queuedWrites() == 0;
    }

    void injectFault() {
        FaultKnobs& faults = box_->faults();
        const auto n = static_cast<std::size_t>(pick(1, 40));
        switch (pick(0, 7)) {
        case 0:
            faults.dropReply(n);
            break;
        case 1:
            faults.corruptReply(n);
            break;
        case 2:
            faults.cutReply(n, static_cast<std::size_t>(pick(1, 6)));
            break;
        case 3:
            faults.duplicateReply(n);
            break;
        case 4:
            faults.setReplyDelay(static_cast<std::size_t>(pick(0, 30)));
            break;
        case 5:
            faults.dropEvery(static_cast<std::size_t>(pick(3, 9)));
            break;
        case 6:
            faults.setSilent(true); // for good
            break;
        default:
            faults.corruptEvery(static_cast<std::size_t>(pick(3, 9)));
            break;
        }
    }

    void silenceForAWhile() {
        box_->faults().setSilent(true);
        advance(pick(100, 7000));
        box_->faults().setSilent(false);
    }

    // Virtual time: each timer ticks on its own interval, the box's held
    // replies age, and what the box sent reaches the engine.
    void advance(int ms) {
        for (int t = 0; t < ms; t += StepMs) {
            nowMs_ += StepMs;
            for (const LinkTimer timer :
                 {LinkTimer::Search, LinkTimer::Transfer, LinkTimer::Pacing})
                if (rig_.engine.timerRunning(timer) && nowMs_ % rig_.host.intervals[timer] == 0)
                    rig_.engine.tick(timer);
            box_->tick();
            rig_.pump();
        }
    }

    // Long enough for any transfer to end or fail and any write to be
    // confirmed or given up.
    void settle() {
        for (int second = 0; second < 300 && !settled(); ++second)
            advance(1000);
    }

    bool settled() const {
        const LinkEngine& engine = rig_.engine;
        if (engine.timerRunning(LinkTimer::Transfer) || engine.timerRunning(LinkTimer::Search) ||
            engine.followUp() != 0)
            return false;
        return !engine.online() || (engine.acknowledged() && engine.queuedWrites() == 0);
    }

    std::mt19937 rng_;
    Rig rig_;
    Transport transport_ = Transport::Serial;
    BoxSimulator* box_ = nullptr;
    int nowMs_ = 0;
    std::optional<std::string> storedName_;
};

TEST(FaultSoak, EveryRunEndsOnlineAndEqualOrOffLineWithAMessage) {
    unsigned first = 0;
    unsigned count = SoakSeeds;
    if (const char* seed = std::getenv("KDSP_SOAK_SEED")) {
        first = static_cast<unsigned>(std::strtoul(seed, nullptr, 10));
        count = 1;
    }
    for (unsigned seed = first; seed < first + count; ++seed) {
        SCOPED_TRACE("replay with KDSP_SOAK_SEED=" + std::to_string(seed));
        Soak soak(seed);
        soak.run();
        soak.check();
        if (testing::Test::HasFailure())
            return;
    }
}

} // namespace
} // namespace kdsp
