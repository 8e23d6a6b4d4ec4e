// Seeded random fault schedules against the simulated box, in virtual time.
// The box and the line lose, damage, cut, repeat and relabel frames both
// ways, answer up to three times slower than the console's longest resend
// wait, fall silent and hang up. Whatever happens, every run ends either
// online with the console's whole image (pages, mode names, password) equal
// to the box, or off line with a message; never stuck; every mode store and
// password change ends in its success or its own failure message, and
// success only for what the box really has. KDSP_SOAK_SEED=N replays one
// seed.

#include "engine_rig.h"
#include "link/link_state_texts.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace kdsp {
namespace {

using test::Rig;

constexpr int StepMs = 10;
constexpr int SoakSeeds = 500;
const std::string SaveSuccess = "保存成功!/Save Success!";
const std::string SaveFailed = "保存失败!/Save failed!";
const std::string PasswordChanged = "密码修改成功!/Password is changed!";
const std::string PasswordFailed = "密码修改失败!/Password change failed!";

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
        ASSERT_EQ(engine.followUp(), LinkState::None) << "stuck waiting for the box to confirm";
        // Faults the console's resends can make up for never cost the link.
        ASSERT_TRUE(engine.online() || linkMayEnd_) << "lost without cause";
        if (engine.online()) {
            const std::vector<std::string> differences =
                test::ImageDifferences(rig_.store, engine.texts(), *box_);
            ASSERT_TRUE(differences.empty()) << "online, but " << differences.front();
        } else {
            ASSERT_FALSE(rig_.host.prompts.empty()) << "off line without a word";
        }
        EXPECT_EQ(stores_, said(SaveSuccess) + said(SaveFailed)) << "a store ended without a word";
        EXPECT_EQ(passwordChanges_, said(PasswordChanged) + said(PasswordFailed))
            << "a password change ended without a word";
        EXPECT_TRUE(falseClaims_.empty()) << falseClaims_.front();
        if (!engine.online() && !editsSinceSync_.empty()) {
            // An edit the box lacks was either never sent or never
            // confirmed, and the user has been told how many.
            bool lacking = false;
            for (const auto& [tag, value] : editsSinceSync_)
                lacking = lacking || box_->store().value(tag) != value;
            const bool counted = std::ranges::any_of(rig_.host.prompts, [](const std::string& p) {
                return p.find("did not reach the box") != std::string::npos ||
                       p.find("not confirmed") != std::string::npos;
            });
            EXPECT_TRUE(!lacking || counted) << "edits lost without a count";
        }
    }

private:
    static constexpr int StoreIndex = 6;

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    int said(const std::string& prompt) const {
        return static_cast<int>(std::ranges::count(rig_.host.prompts, prompt));
    }

    // A success is checked against the box the moment it is claimed.
    void watchPrompts() {
        const std::vector<std::string>& prompts = rig_.host.prompts;
        for (; promptsSeen_ < prompts.size(); ++promptsSeen_) {
            const std::string& prompt = prompts[promptsSeen_];
            if (prompt == SaveSuccess &&
                box_->modes().name(ModeList::System, StoreIndex) != storedName_)
                falseClaims_.push_back("\"Save Success!\" for a store the box lacks");
            if (prompt == PasswordChanged && box_->devicePassword() != newPassword_)
                falseClaims_.push_back("\"Password is changed!\" for a password the box lacks");
        }
    }

    void act() {
        switch (pick(0, 9)) {
        case 0:
        case 1:
            edits();
            break;
        case 2:
            if (quietlyOnline()) {
                // The box's pages change: what was edited is its no more.
                editsSinceSync_.clear();
                rig_.engine.sendParameter(command::SystemModeRecall, pick(0, 15));
            }
            break;
        case 3:
            store();
            break;
        case 4:
            if (rig_.engine.online())
                rig_.engine.enterState(LinkState::UploadAll);
            break;
        case 5:
            injectFault();
            break;
        case 6:
            // The user links again once the console shows it is off line.
            if (rig_.host.status == "Off Line")
                rig_.engine.pressLinkButton();
            break;
        case 7:
            changePassword();
            break;
        case 8:
            hangUp();
            break;
        default:
            silenceForAWhile();
            break;
        }
    }

    void changePassword() {
        if (!quietlyOnline())
            return;
        newPassword_ = std::to_string(pick(1000, 9999));
        ++passwordChanges_;
        mayLoseTheCommand();
        rig_.engine.sendConfirmedCommand(command::DevicePassword, newPassword_,
                                         LinkState::PasswordChanged);
    }

    // The line loses the command, and perhaps its resend, on the way.
    void mayLoseTheCommand() {
        if (pick(0, 2) != 0)
            return;
        for (int n = pick(1, 2); n > 0; --n)
            box_->faults().dropRequest(static_cast<std::size_t>(n));
    }

    void hangUp() {
        linkMayEnd_ = true;
        if (transport_ == Transport::Serial && rig_.serial.isOpen())
            rig_.serial.hangUp();
        else if (transport_ == Transport::Tcp && rig_.tcp.isConnected())
            rig_.tcp.hangUp();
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
            editsSinceSync_[makeTag(page, slot)] = value;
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
        ++stores_;
        mayLoseTheCommand();
        // As the console's mode panel does: the list shows the new name at once.
        rig_.engine.texts().systemModeNames[StoreIndex] = name;
        rig_.engine.sendConfirmedCommand(command::SystemModeStore, text,
                                         LinkState::SystemModeStored);
        rig_.engine.awaitAcknowledgement();
    }

    bool quietlyOnline() const {
        return rig_.engine.online() && rig_.engine.acknowledged() &&
               rig_.engine.queuedWrites() == 0;
    }

    // The longest the console waits before it sends a request again: the
    // transfer's 32 ticks, 160 ms each over TCP.
    static constexpr int LongestResendWaitMs = 32 * 160;

    void injectFault() {
        FaultKnobs& faults = box_->faults();
        const auto n = static_cast<std::size_t>(pick(1, 40));
        switch (pick(0, 12)) {
        case 8:
            faults.dropRequest(n);
            break;
        case 9:
            faults.dropRequestEvery(static_cast<std::size_t>(pick(3, 9)));
            break;
        case 10:
            faults.duplicateEvery(static_cast<std::size_t>(pick(1, 5)));
            break;
        case 11:
            faults.wrongPageEvery(static_cast<std::size_t>(pick(2, 6)));
            break;
        case 12:
            // Slower than the resend waits, up to three times the longest.
            faults.setReplyDelay(
                static_cast<std::size_t>(pick(30, 3 * LongestResendWaitMs / StepMs)));
            linkMayEnd_ = true; // slower than a write's resends
            break;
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
            linkMayEnd_ = true;
            break;
        default:
            faults.corruptEvery(static_cast<std::size_t>(pick(3, 9)));
            break;
        }
    }

    void silenceForAWhile() {
        linkMayEnd_ = true;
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
            watchPrompts();
            if (rig_.host.onlineRefreshes != refreshesSeen_) {
                // A download or an upload made the two images one again.
                refreshesSeen_ = rig_.host.onlineRefreshes;
                editsSinceSync_.clear();
            }
        }
    }

    // Long enough for any transfer, however slow the box, to end or fail
    // and any write to be confirmed or given up.
    void settle() {
        for (int second = 0; second < 1500 && !settled(); ++second)
            advance(1000);
    }

    bool settled() const {
        const LinkEngine& engine = rig_.engine;
        if (engine.timerRunning(LinkTimer::Transfer) || engine.timerRunning(LinkTimer::Search) ||
            engine.followUp() != LinkState::None)
            return false;
        return !engine.online() || (engine.acknowledged() && engine.queuedWrites() == 0);
    }

    std::mt19937 rng_;
    Rig rig_;
    Transport transport_ = Transport::Serial;
    BoxSimulator* box_ = nullptr;
    int nowMs_ = 0;
    std::string storedName_;
    std::string newPassword_;
    int stores_ = 0;
    int passwordChanges_ = 0;
    std::size_t promptsSeen_ = 0;
    bool linkMayEnd_ = false;
    std::map<Tag, int> editsSinceSync_;
    int refreshesSeen_ = 0;
    std::vector<std::string> falseClaims_;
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
