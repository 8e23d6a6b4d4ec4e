/*
 * Tests how writes reach a simulated box. WriteQueue merges a repeated write into its newest entry
 * and holds at most 499 entries in a ring. The engine sends one queued write per pacing tick, only
 * after the box has answered the one before. Further cases cover keep-alive polls, the loss of a
 * silent box, quitting with writes or an upload still pending, and success prompts given only for
 * what the box confirmed. OnlineRig brings up a serial link and records every frame the box
 * receives, labelled with the pacing tick it arrived on. Each case builds a fresh rig, sets faults
 * on the box, runs ticks, and compares frames, prompts and engine state.
 */
#include "engine_rig.h"
#include "link/link_state_texts.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace kdsp {
namespace {

using test::Describe;
using test::Rig;

// Three parameters on different pages. Describe prints their writes as 000C, 081E and 0307.
constexpr Tag A = makeTag(PageMusic, 12);
constexpr Tag B = makeTag(PageMain, 30);
constexpr Tag C = makeTag(PageMic1, 7);

// put merges only into the newest entry. The same tag further back starts a new entry, so the
// order of different parameters is kept.
TEST(WriteQueue, CollapsesOnlyTheNewestEntry) {
    struct Case {
        const char* name;
        std::vector<QueuedWrite> puts;
        std::vector<QueuedWrite> takes;
    };
    const Case cases[] = {
        {"one parameter changed again and again", {{A, 1}, {A, 2}, {A, 3}}, {{A, 3}}},
        {"A, B, A stays three writes", {{A, 1}, {B, 2}, {A, 3}}, {{A, 1}, {B, 2}, {A, 3}}},
        {"repeats of the newest behind an older one", {{A, 1}, {B, 2}, {B, 3}}, {{A, 1}, {B, 3}}},
    };
    for (const Case& c : cases) {
        WriteQueue queue;
        for (const QueuedWrite& w : c.puts)
            queue.put(w.tag, w.value);
        std::vector<QueuedWrite> taken;
        while (!queue.empty())
            taken.push_back(queue.take());
        EXPECT_EQ(taken, c.takes) << c.name;
    }
}

// 499 entries fill the queue. A put to a full queue overwrites its newest entry instead of
// growing, so {1000, 7} takes the place of tag 499, and tags 1 to 498 come out first.
TEST(WriteQueue, AFullQueueKeepsItsOldest499AndReplacesTheNewest) {
    // Also after the indices have gone round the ring.
    for (const int turned : {0, 350, 499}) {
        SCOPED_TRACE(turned);
        WriteQueue queue;
        for (int i = 0; i < turned; ++i) {
            // Each put is taken straight away. The queue ends up empty, but its indices have moved
            // on by turned places, so the fill below wraps round the ring.
            queue.put(C, i);
            queue.take();
        }
        for (Tag tag = 1; tag <= 499; ++tag)
            queue.put(tag, tag);
        ASSERT_EQ(queue.size(), 499u);
        queue.put(1000, 7);
        ASSERT_EQ(queue.size(), 499u);
        for (Tag tag = 1; tag <= 498; ++tag)
            ASSERT_EQ(queue.take(), (QueuedWrite{tag, tag}));
        EXPECT_EQ(queue.take(), (QueuedWrite{1000, 7}));
        EXPECT_TRUE(queue.empty());
    }
}

// Online over serial, with nothing outstanding.
struct OnlineRig : Rig {
    // A member initialiser: it runs after the Rig base is built but before the constructor body,
    // so the box exists when linkUp runs.
    BoxSimulator& box = boxOn(Transport::Serial);
    OnlineRig() {
        linkUp();
        EXPECT_TRUE(engine.online());
        // Leaves only the frames the test itself causes.
        box.clearReceivedFrames();
    }

    // "tick: frame" for every frame the box received during `count` more
    // pacing ticks, counted from the first tick after the link came up.
    std::vector<std::string> pacingTrace(int count) {
        std::vector<std::string> seen;
        for (int i = 0; i < count; ++i) {
            // Frames that arrive during this tick are the ones at index before and beyond.
            const std::size_t before = box.receivedFrames().size();
            engine.pacingTick();
            // The box ticks after the engine. Reply delays set with setReplyDelay count down one
            // step per pacing tick.
            box.tick(); // a reply delay counts in pacing ticks
            pump();
            // ticked is kept across calls, so a later pacingTrace goes on with the numbering
            // unless a test sets it back to 0.
            ++ticked;
            for (std::size_t f = before; f < box.receivedFrames().size(); ++f)
                seen.push_back(std::to_string(ticked) + ": " + Describe(box.receivedFrames()[f]));
            // Records the tick of the first prompt, the loss message. 0 means no prompt has come
            // yet.
            if (firstPromptAt == 0 && !host.prompts.empty())
                firstPromptAt = ticked;
        }
        return seen;
    }

    int ticked = 0;
    int firstPromptAt = 0;
};

TEST(WritePacing, ChangesWaitForTheBoxAndCollapse) {
    struct Case {
        const char* name;
        std::vector<QueuedWrite> edits; // the first goes out at once and stays unanswered
        std::vector<std::string> sent;  // then, one per pacing tick
    };
    const Case cases[] = {
        {"one slider moved quickly sends only its last value",
         {{A, 1}, {A, 2}, {A, 3}, {A, 4}},
         {"0: write 000C=1", "1: write 000C=4"}},
        {"A, B, A while a write is outstanding makes three writes",
         {{C, 9}, {A, 1}, {B, 2}, {A, 3}},
         {"0: write 0307=9", "1: write 000C=1", "2: write 081E=2", "3: write 000C=3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineRig rig;
        // The first edit goes out before any tick. The others wait in the queue, where repeats of
        // the newest entry merge: A=2 and A=3 are overwritten by A=4.
        for (const QueuedWrite& edit : c.edits)
            rig.engine.sendParameter(edit.tag, edit.value);
        std::vector<std::string> sent;
        for (const Bytes& frame : rig.box.receivedFrames())
            sent.push_back("0: " + Describe(frame));
        // Delivers the box's answer to the first write, so the next pacing tick may send.
        rig.pump(); // the box answers the first write
        for (const std::string& line : rig.pacingTrace(10))
            sent.push_back(line);
        EXPECT_EQ(sent, c.sent);
        EXPECT_TRUE(rig.engine.online());
        // When every write has been answered, no follow-up, no transfer and no status other than
        // Online is left.
        EXPECT_EQ(rig.engine.followUp(), LinkState::None);
        EXPECT_FALSE(rig.engine.timerRunning(LinkTimer::Transfer));
        EXPECT_EQ(rig.host.status, "Online");
    }
}

// Quitting with writes still queued: an answering box gets them all before
// the disconnect notice; a silent one is given up after the link's own waits
// with a count of what it never got, and no message box holds the quit.
TEST(WritePacing, QuittingSendsWhatIsQueuedOrSaysWhatWasNot) {
    struct Case {
        const char* name;
        bool silent;
        std::vector<std::string> received;
        ClosingReport report;
    };
    const Case cases[] = {
        {"the box answers",
         false,
         {"write 000C=1", "write 081E=2", "write 0307=3", "disconnect"},
         {3, 0, 0, false}},
        // The first write, sent at once, and its three resends.
        {"the box falls silent",
         true,
         std::vector<std::string>(4, "write 000C=1"),
         {0, 2, 1, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineRig rig;
        rig.box.faults().setSilent(c.silent);
        rig.engine.sendParameter(A, 1);
        rig.engine.sendParameter(B, 2);
        rig.engine.sendParameter(C, 3);
        // Closing does not end at once: queued writes keep going out on later pacing ticks until
        // the engine reports closedDown.
        rig.engine.windowClosing();
        EXPECT_FALSE(rig.engine.closedDown());
        // Bounded by MostClosingTicks, so a closing that never finishes fails the assertion below
        // instead of looping forever.
        for (int tick = 0; tick < MostClosingTicks && !rig.engine.closedDown(); ++tick) {
            rig.engine.pacingTick();
            rig.pump();
        }
        ASSERT_TRUE(rig.engine.closedDown());
        // When the box is silent, A goes once plus three resends and is never answered, while B
        // and C never leave the queue.
        EXPECT_EQ(Describe(rig.box.receivedFrames()), c.received);
        const ClosingReport& report = rig.engine.closingReport();
        EXPECT_EQ(report.stillSent, c.report.stillSent);
        EXPECT_EQ(report.unsent, c.report.unsent);
        EXPECT_EQ(report.unconfirmed, c.report.unconfirmed);
        // Quitting puts up no message box, whether or not the box answered.
        EXPECT_TRUE(rig.host.prompts.empty());
        EXPECT_FALSE(rig.engine.online());
        for (LinkTimer timer : {LinkTimer::Search, LinkTimer::Transfer, LinkTimer::Pacing})
            EXPECT_FALSE(rig.engine.timerRunning(timer));
    }
}

// Quitting during an upload (a preset file opened just before): it runs to
// its end before the sign-off; cut short by a silent box, it is named.
TEST(WritePacing, QuittingFinishesAnUploadOrSaysItWasCut) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "the box falls silent" : "the box answers");
        OnlineRig rig;
        rig.store.setValue(PageMain, 5, 77);
        // Starts an upload of the console's store, which holds the value 77 set just before.
        rig.engine.enterState(LinkState::UploadAll);
        rig.box.faults().setSilent(silent);
        rig.engine.windowClosing();
        // Drives the upload. A silent box cuts it short, and the closing report marks it with
        // uploadCut.
        rig.runTransfer();
        for (int tick = 0; tick < MostClosingTicks && !rig.engine.closedDown(); ++tick) {
            rig.engine.pacingTick();
            rig.pump();
        }
        ASSERT_TRUE(rig.engine.closedDown());
        EXPECT_EQ(rig.engine.closingReport().uploadCut, silent);
        // 77 reaches the box only when the box answers, and only then does the sign-off frame end
        // the traffic.
        EXPECT_EQ(rig.box.store().value(PageMain, 5) == 77, !silent);
        EXPECT_EQ(Describe(rig.box.receivedFrames()).back() == "disconnect", !silent);
        EXPECT_TRUE(rig.host.prompts.empty());
    }
}

// Off line the store changes and the box never hears of it, not even once
// the link is up. (A refresh keeps its values from the link in the console.)
TEST(WritePacing, ChangesMadeOffLineAreNeverSent) {
    Rig rig;
    BoxSimulator& box = rig.boxOn(Transport::Serial);
    // Sent while off line: only the console's store changes.
    rig.engine.sendParameter(A, 42);
    rig.linkUp();
    // 20 pacing ticks after link-up, more than enough for a queued write to leave, so its absence
    // shows nothing was queued.
    rig.pacingTicks(20);
    for (const std::string& frame : Describe(box.receivedFrames()))
        EXPECT_NE(frame, "write 000C=42");
}

// setup runs on a fresh OnlineRig, then ticks pacing ticks are traced. lostAt is the tick of the
// first prompt, and 0 means the link held.
struct KeepAliveCase {
    const char* name;
    std::function<void(OnlineRig&)> setup;
    int ticks;
    std::vector<std::string> sent;
    int lostAt; // 0: still linked
    std::vector<std::string> prompts = {};
};

// How Describe prints the store frame that the store cases send.
const std::string Store4 = "write 1E01 +22 bytes";

const KeepAliveCase KeepAliveCases[] = {
    {"an answering box is polled once a second",
     [](OnlineRig&) {},
     300,
     {"50: poll", "100: poll", "150: poll", "200: poll", "250: poll", "300: poll"},
     0},
    {"a silent box: polls at seconds 0, 2 and 4, lost at 5",
     [](OnlineRig& rig) { rig.box.faults().setSilent(true); },
     300,
     {"50: poll", "150: poll", "250: poll"},
     300,
     {"已断开连接!/Off Line!"}},
    {"a lost acknowledge: the write goes again, and the queue moves on once the box has "
     "been quiet longer than it took to answer",
     [](OnlineRig& rig) {
         // The box's first reply is lost. The setup's clear below removes A's first send, so the
         // trace starts with A's resend at tick 10; B follows at 28, and polls then come every 50
         // ticks.
         rig.box.faults().dropReply(1);
         rig.engine.sendParameter(A, 1);
         rig.engine.sendParameter(B, 2);
         // Clearing after the sends drops the first write, which went out at once, so only resends
         // and later frames are traced.
         rig.box.clearReceivedFrames();
     },
     300,
     {"10: write 000C=1", "28: write 081E=2", "78: poll", "128: poll", "178: poll", "228: poll",
      "278: poll"},
     0,
     {}},
    {"a write never acknowledged: three resends, then lost, saying what was not sent",
     [](OnlineRig& rig) {
         // A is sent at once and resent at ticks 10, 20 and 30, ten ticks apart. The link is lost
         // at 40 with B still queued, hence one change not sent and one not confirmed.
         rig.box.faults().setSilent(true);
         rig.engine.sendParameter(A, 1);
         rig.engine.sendParameter(B, 2);
         rig.box.clearReceivedFrames();
     },
     100,
     {"10: write 000C=1", "20: write 000C=1", "30: write 000C=1"},
     40,
     // A was sent and may have arrived; B never left.
     {"已断开连接! 1个修改未送达设备。 1个修改未确认。/Off Line! 1 change did not reach the "
      "box. 1 change not confirmed."}},
    {"a store queued behind an unanswered poll fails with its own message",
     [](OnlineRig& rig) {
         rig.box.faults().setSilent(true);
         // The first 50 ticks bring a poll, which the silent box leaves unanswered. The store then
         // waits behind it and is never sent.
         rig.pacingTrace(50);
         rig.engine.sendConfirmedCommand(command::SystemModeStore, std::string("\4\0Party", 7),
                                         LinkState::SystemModeStored);
         rig.engine.awaitAcknowledgement();
         rig.box.clearReceivedFrames();
         // Numbering restarts here, so lostAt 250 means tick 300 from link-up: five seconds after
         // the poll at tick 50, at 50 ticks a second.
         rig.ticked = 0;
     },
     300,
     {},
     250,
     {"保存失败!/Save failed!", "已断开连接!/Off Line!"}},
    {"a recall queued behind a write fails with its own message",
     [](OnlineRig& rig) {
         rig.box.faults().setSilent(true);
         rig.engine.sendParameter(A, 1);
         // The recall waits behind A's write. Once A has been resent three times the link is lost,
         // and the recall, never sent, is reported as failed.
         rig.engine.sendParameter(command::SystemModeRecall, 3);
         rig.box.clearReceivedFrames();
     },
     100,
     {"10: write 000C=1", "20: write 000C=1", "30: write 000C=1"},
     40,
     {"模式调用失败!/Recall failed!", "已断开连接! 1个修改未确认。/Off Line! 1 change not "
                                      "confirmed."}},
    {"an unconfirmed recall: three resends, then the user is told and the link is lost",
     [](OnlineRig& rig) {
         rig.box.faults().setSilent(true);
         // A recall alone goes out at once. Its resends come 50 ticks apart, not 10 as for a
         // write, and the link is lost at 200.
         rig.engine.sendParameter(command::SystemModeRecall, 3);
         rig.box.clearReceivedFrames();
     },
     300,
     {"50: write 1E02=3", "100: write 1E02=3", "150: write 1E02=3"},
     200,
     {"模式调用失败!/Recall failed!", "已断开连接!/Off Line!"}},
    {"an unconfirmed store never reports success",
     [](OnlineRig& rig) {
         // The store follows the same rhythm as the recall: resends at 50, 100 and 150, then loss
         // at 200 with its own failure message.
         rig.box.faults().setSilent(true);
         rig.engine.sendConfirmedCommand(command::SystemModeStore, std::string("\4\0Party", 7),
                                         LinkState::SystemModeStored);
         rig.engine.awaitAcknowledgement();
         rig.box.clearReceivedFrames();
     },
     300,
     {"50: " + Store4, "100: " + Store4, "150: " + Store4},
     200,
     {"保存失败!/Save failed!", "已断开连接!/Off Line!"}},
};

TEST(WritePacing, KeepAlivePollsEverySecondAndGivesUpAfterFive) {
    for (const KeepAliveCase& c : KeepAliveCases) {
        SCOPED_TRACE(c.name);
        OnlineRig rig;
        c.setup(rig);
        const std::vector<std::string> sent = rig.pacingTrace(c.ticks);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(rig.firstPromptAt, c.lostAt);
        EXPECT_EQ(rig.host.prompts, c.prompts);
        if (c.lostAt != 0) {
            EXPECT_FALSE(rig.engine.online());
            EXPECT_FALSE(rig.engine.timerRunning(LinkTimer::Pacing));
            EXPECT_EQ(rig.host.status, "Off Line");
            EXPECT_EQ(rig.host.colour, OffLineColour);
            EXPECT_EQ(rig.host.activity, LinkActivity::Idle);
        }
    }
}

// fault is set on the box before anything is sent. command, when given, runs after the writes.
struct ConfirmationCase {
    const char* name;
    std::function<void(FaultKnobs&)> fault;
    std::vector<QueuedWrite> writes;
    std::function<void(LinkEngine&)> command = {}; // after the writes
};

void StoreParty(LinkEngine& engine) {
    engine.sendConfirmedCommand(command::SystemModeStore, std::string("\4\0Party", 7),
                                LinkState::SystemModeStored);
    engine.awaitAcknowledgement();
}

void ChangePassword(LinkEngine& engine) {
    engine.sendConfirmedCommand(command::DevicePassword, "1357", LinkState::PasswordChanged);
}

// Acknowledges name no request. A box slower than the resend wait answers
// a write twice, and the second acknowledge must not confirm the next
// write, which the box may have lost; an answer to a poll must not confirm
// a command.
const ConfirmationCase ConfirmationCases[] = {
    {"a write lost after a late double acknowledge",
     [](FaultKnobs& f) {
         f.setReplyDelay(15); // 300 ms: A goes twice
         f.dropRequest(3);    // B, the first time
     },
     {{A, 1}, {B, 2}}},
    {"a write lost after a very late fourfold acknowledge",
     [](FaultKnobs& f) {
         f.setReplyDelay(35);
         f.dropRequest(5);
     },
     {{A, 1}, {B, 2}, {C, 3}}},
    {"a store lost after a late double acknowledge of a write",
     [](FaultKnobs& f) {
         f.setReplyDelay(15);
         f.dropRequest(3);
     },
     {{A, 1}},
     StoreParty},
    {"a store the box never gets, while it would answer polls",
     [](FaultKnobs& f) {
         // The store and its three resends are all dropped, while polls sent later would still be
         // answered.
         for (std::size_t n = 1; n <= 4; ++n)
             f.dropRequest(n);
     },
     {},
     StoreParty},
    {"a store the box gets the second time",
     [](FaultKnobs& f) { f.dropRequest(1); },
     {},
     StoreParty},
    {"a password change the box never gets, while it would answer polls",
     [](FaultKnobs& f) {
         for (std::size_t n = 1; n <= 4; ++n)
             f.dropRequest(n);
     },
     {},
     ChangePassword},
    {"a password change the box gets the second time",
     [](FaultKnobs& f) { f.dropRequest(1); },
     {},
     ChangePassword},
};

const std::string PasswordChangedText = "密码修改成功!/Password is changed!";
const std::string SaveSuccessText = "保存成功!/Save Success!";

// For every fault pattern, a success prompt appears exactly when the box really holds the new
// value. The engine's own texts change only together with that prompt.
TEST(WritePacing, SuccessOnlyForWhatTheBoxConfirmed) {
    for (const ConfirmationCase& c : ConfirmationCases) {
        SCOPED_TRACE(c.name);
        OnlineRig rig;
        const std::string passwordBefore = rig.engine.texts().devicePassword;
        const std::string modeNameBefore = rig.engine.texts().systemModeNames[4];
        c.fault(rig.box.faults());
        for (const QueuedWrite& w : c.writes)
            rig.engine.sendParameter(w.tag, w.value);
        if (c.command)
            c.command(rig.engine);
        // Right after sending, the engine has not yet taken on the new password or mode name.
        EXPECT_EQ(rig.engine.texts().devicePassword, passwordBefore) << "ahead of the box";
        EXPECT_EQ(rig.engine.texts().systemModeNames[4], modeNameBefore) << "ahead of the box";
        // 800 ticks, sixteen seconds at 50 ticks a second, enough for every resend and any loss to
        // play out.
        rig.pacingTrace(800);

        const std::vector<std::string>& prompts = rig.host.prompts;
        const auto said = [&](const std::string& text) {
            return std::ranges::find(prompts, text) != prompts.end();
        };
        // A link still online must have delivered every write. A link gone off line must have said
        // so.
        if (rig.engine.online()) {
            for (const QueuedWrite& w : c.writes)
                EXPECT_EQ(rig.box.store().value(w.tag), w.value) << "online, the box lacks a write";
        } else {
            EXPECT_FALSE(prompts.empty()) << "off line without a word";
        }
        // The password prompt must appear exactly when the box holds "1357", and the engine's
        // password must follow the prompt.
        EXPECT_EQ(said(PasswordChangedText), rig.box.devicePassword() == "1357");
        EXPECT_EQ(rig.engine.texts().devicePassword,
                  said(PasswordChangedText) ? "1357" : passwordBefore);
        EXPECT_EQ(said(SaveSuccessText), rig.box.modes().name(ModeList::System, 4) == "Party");
        EXPECT_EQ(rig.engine.texts().systemModeNames[4],
                  said(SaveSuccessText) ? "Party" : modeNameBefore);
    }
}

TEST(WritePacing, EditsNeverPostponeTheLossOfASilentBox) {
    OnlineRig rig;
    rig.box.faults().setSilent(true);
    // The first 50 ticks bring a poll that the silent box leaves unanswered.
    rig.pacingTrace(50); // the poll that goes unanswered
    // Up to 16 edits, one every 25 ticks, stopping once the loss is announced. They all write A,
    // so they merge into one queued entry, which is the single change the prompt counts.
    for (int edit = 0; edit < 16 && rig.host.prompts.empty(); ++edit) {
        rig.engine.sendParameter(A, edit); // queued behind the poll
        rig.pacingTrace(25);
    }
    // The first unanswered poll left at tick 50; five seconds later the link is lost.
    EXPECT_EQ(rig.firstPromptAt, 300);
    EXPECT_EQ(rig.host.prompts,
              std::vector<std::string>{"已断开连接! 1个修改未送达设备。/Off Line! 1 change did not "
                                       "reach the box."});
}

// A store is left waiting on a silent box when the link is dropped by hand and brought up again
// with an answering box. Its follow-up must not come back to life.
TEST(WritePacing, FollowUpsDieWithTheLink) {
    OnlineRig rig;
    rig.box.faults().setSilent(true);
    rig.engine.sendConfirmedCommand(command::SystemModeStore, std::string("\4\0Party", 7),
                                    LinkState::SystemModeStored);
    rig.engine.awaitAcknowledgement();
    // Unlinks while the store still awaits its acknowledgement.
    rig.engine.pressUnlinkButton();
    rig.box.faults().setSilent(false);
    rig.engine.pressLinkButton();
    // Two search ticks and a transfer bring the link back, this time with the box answering.
    rig.searchTicks(2);
    rig.runTransfer();
    rig.pacingTrace(100);
    EXPECT_TRUE(rig.engine.online());
    EXPECT_EQ(rig.engine.followUp(), LinkState::None);
    EXPECT_TRUE(rig.host.prompts.empty());
}

// The pitch in the box's status reply goes into the Music page, slot 3. It is shown only once,
// though two polls return it.
TEST(WritePacing, AStatusReplyShowsANewPitchOnce) {
    OnlineRig rig;
    rig.box.setStatusByte(9);
    rig.pacingTrace(100); // two polls, the same pitch twice
    EXPECT_EQ(rig.store.value(PageMusic, 3), 9);
    EXPECT_EQ(rig.host.shownValues, (std::vector<std::pair<Tag, std::int32_t>>{{3, 9}}));
}

// Builds the text the store commands take: the mode index as one char, a zero byte, then the name.
// storeText(4, "Party") gives the same 7 bytes as "\4\0Party".
std::string storeText(int index, std::string_view name) {
    std::string text{static_cast<char>(index), '\0'};
    return text + std::string(name);
}

// waitingStatus is the status just after the command. reloadRequests counts the frames the box
// receives after the command's own frames are cleared. rebuilt is the mode list the host must
// rebuild, if any.
struct FollowUpCase {
    const char* name;
    std::function<void(LinkEngine&)> command;
    std::string waitingStatus;
    std::size_t reloadRequests;
    std::optional<ModeList> rebuilt;
    std::vector<std::string> prompts;
    std::function<void(const OnlineRig&)> check;
};

const FollowUpCase FollowUpCases[] = {
    {"a system mode recall reloads everything",
     [](LinkEngine& e) { e.sendParameter(command::SystemModeRecall, 3); },
     "Loading...",
     67,
     std::nullopt,
     {},
     [](const OnlineRig& rig) {
         // Values the box holds for system mode 3, which are now in the console's store after the
         // reload.
         EXPECT_EQ(rig.store.value(PageMusic, 12), 123);
         EXPECT_EQ(rig.store.value(PageSystem, 2), 3);
     }},
    {"a hint mode recall reloads the hint pages",
     [](LinkEngine& e) { e.sendParameter(command::HintModeRecall, 2); },
     "Loading...",
     3,
     std::nullopt,
     {},
     [](const OnlineRig& rig) { EXPECT_EQ(rig.store.value(PageHint, 3), 102); }},
    {"a system mode store reports success",
     [](LinkEngine& e) {
         e.sendConfirmedCommand(command::SystemModeStore, storeText(4, "Party"),
                                LinkState::SystemModeStored);
         e.showStatus("保存中...", "Saving...");
         e.awaitAcknowledgement();
     },
     "Saving...",
     0,
     ModeList::System,
     {"保存成功!/Save Success!"},
     [](const OnlineRig& rig) { EXPECT_EQ(rig.box.modes().name(ModeList::System, 4), "Party"); }},
    {"a hint mode store reports success",
     [](LinkEngine& e) {
         e.sendConfirmedCommand(command::HintModeStore, storeText(1, "Duet"),
                                LinkState::HintModeStored);
         e.showStatus("保存中...", "Saving...");
         e.awaitAcknowledgement();
     },
     "Saving...",
     0,
     ModeList::Hint,
     {"保存成功!/Save Success!"},
     [](const OnlineRig& rig) { EXPECT_EQ(rig.box.modes().name(ModeList::Hint, 1), "Duet"); }},
    {"a recall queued behind a write reloads once the box acknowledges it",
     [](LinkEngine& e) {
         e.sendParameter(A, 1);
         e.sendParameter(command::SystemModeRecall, 3);
     },
     "Loading...", // no edits are taken behind the recall
     68,           // the recall itself, then the reload
     std::nullopt,
     {},
     [](const OnlineRig& rig) { EXPECT_EQ(rig.store.value(PageSystem, 2), 3); }},
    {"a password change is confirmed",
     [](LinkEngine& e) {
         e.sendConfirmedCommand(command::DevicePassword, "1357", LinkState::PasswordChanged);
     },
     "Online",
     0,
     std::nullopt,
     {"密码修改成功!/Password is changed!"},
     [](const OnlineRig& rig) { EXPECT_EQ(rig.box.devicePassword(), "1357"); }},
};

TEST(WritePacing, FollowUpsRunOnceTheBoxAcknowledges) {
    for (const FollowUpCase& c : FollowUpCases) {
        SCOPED_TRACE(c.name);
        OnlineRig rig;
        c.command(rig.engine);
        EXPECT_EQ(rig.host.status, c.waitingStatus);
        // Clears the command's own frames, so the count covers only what follows: in the case
        // behind a write, the recall and the reload.
        rig.box.clearReceivedFrames();
        // Delivers the box's acknowledgement of what went out at once.
        rig.pump();

        // Up to ten pacing ticks for a follow-up to start a transfer. The store and password cases
        // start none, so the loop runs all ten.
        for (int t = 0; t < 10 && !rig.engine.timerRunning(LinkTimer::Transfer); ++t)
            rig.pacingTicks(1);
        // Completes any reload the follow-up started, so the frame count and the store values can
        // be checked.
        rig.runTransfer();

        EXPECT_TRUE(rig.engine.online());
        EXPECT_EQ(rig.host.status, "Online");
        EXPECT_EQ(rig.engine.followUp(), LinkState::None);
        EXPECT_EQ(rig.box.receivedFrames().size(), c.reloadRequests);
        EXPECT_EQ(rig.host.rebuiltLists,
                  c.rebuilt ? std::vector<ModeList>{*c.rebuilt} : std::vector<ModeList>{});
        EXPECT_EQ(rig.host.prompts, c.prompts);
        c.check(rig);
    }
}

} // namespace
} // namespace kdsp
