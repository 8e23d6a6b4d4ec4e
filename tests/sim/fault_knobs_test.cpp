// Each fault knob, seen from the console's side of the link.

#include "console_side.h"
#include "sim/box_simulator.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kdsp {
namespace {

using test::AllTransports;
using test::ConsoleSide;
using test::exchange;
using test::pageRead;
using test::sendToBox;
using test::statusPoll;

// Fixture for every Faults test: a box simulator and a console side built on the same transport,
// one run per entry of AllTransports, so each test runs over serial, TCP and USB in turn.
class Faults : public ::testing::TestWithParam<Transport> {
protected:
    Transport transport() const { return GetParam(); }
    // Hands the frame to the box, feeds everything the box answers into the console, and returns
    // those answer blocks so a test can count them.
    std::vector<Bytes> send(const Bytes& frame) { return exchange(box, console, frame); }

    BoxSimulator box{GetParam()};
    ConsoleSide console{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Transports, Faults, ::testing::ValuesIn(AllTransports),
                         test::TransportName{});

TEST_P(Faults, DroppedReplyNeverArrivesButTheRequestTookEffect) {
    // dropReply(2) arms a drop of the second reply only. The first poll is answered, the write's
    // acknowledge is swallowed, and the third poll is answered again, yet the write itself still
    // changes the box's store.
    box.faults().dropReply(2);

    EXPECT_EQ(send(statusPoll()).size(), 1u);
    EXPECT_TRUE(send(BuildValueFrame(CommandWrite, makeTag(PageMic1, 16), 9)).empty());
    EXPECT_EQ(send(statusPoll()).size(), 1u) << "a drop strikes once";

    // Both status-poll replies count as acknowledges; the dropped write acknowledge adds nothing.
    EXPECT_EQ(console.acks, 2);
    EXPECT_EQ(box.store().value(PageMic1, 16), 9);
}

// Each case arms a fresh box, then sends it six status polls; arrivesIntact[i] tells whether reply
// i + 1 reaches the console whole. For example, dropEvery(3) takes out the 3rd and 6th replies.
TEST_P(Faults, PeriodicFaultsStrikeEveryNthReply) {
    struct Case {
        const char* name;
        void (*arm)(FaultKnobs&);
        std::vector<bool> arrivesIntact; // per status poll
    } cases[] = {
        {"drop every 3rd",
         [](FaultKnobs& f) { f.dropEvery(3); },
         {true, true, false, true, true, false}},
        {"corrupt every 2nd",
         [](FaultKnobs& f) { f.corruptEvery(2); },
         {true, false, true, false, true, false}},
        {"cut every 4th",
         [](FaultKnobs& f) { f.cutEvery(4, 2); },
         {true, true, true, false, true, true}},
        {"drop every 2nd of replies 2..4",
         [](FaultKnobs& f) {
             f.dropEvery(2);
             // periodicWithin(2, 4) confines the periodic drop to replies 2 to 4, so the 2nd and
             // 4th are lost while the 6th, which dropEvery(2) alone would hit, arrives.
             f.periodicWithin(2, 4);
         },
         {true, false, true, false, true, true}},
    };
    for (const auto& c : cases) {
        // One box per case, kept across all six polls, so its reply count runs on from poll to
        // poll and never carries into the next case.
        BoxSimulator fresh(transport());
        c.arm(fresh.faults());
        for (std::size_t i = 0; i < c.arrivesIntact.size(); ++i) {
            // A new console for each poll makes acks and framesLost describe this reply alone;
            // intact means exactly one acknowledge and no lost frame.
            ConsoleSide side(transport());
            exchange(fresh, side, statusPoll());
            EXPECT_EQ(side.acks == 1 && side.framesLost == 0, c.arrivesIntact[i])
                << c.name << " poll " << i;
        }
    }
}

TEST_P(Faults, CorruptedFrameIsLostOnTheConsole) {
    // corruptReply(1) spoils the first reply only. The page-read answer is lost, so the store
    // keeps its startup value, and the repeated read is answered intact.
    box.faults().corruptReply(1);

    send(pageRead(PageMusic, 0));

    EXPECT_EQ(console.framesLost, 1);
    EXPECT_EQ(console.store.value(PageMusic, 12), StartupStore().value(PageMusic, 12));
    // Only USB tells the user about a bad checksum.
    EXPECT_EQ(console.messages.size(), transport() == Transport::Usb ? 1u : 0u);

    send(pageRead(PageMusic, 0));
    EXPECT_EQ(console.store.value(PageMusic, 12), 150) << "the repeat goes through";
}

TEST_P(Faults, CorruptedAcknowledgeIsNoAnswer) {
    box.faults().corruptReply(1);

    // The write's acknowledge arrives corrupted, so the console counts no acknowledge at all.
    send(BuildValueFrame(CommandWrite, makeTag(PageMic1, 16), 9));

    EXPECT_EQ(console.acks, 0);
}

TEST_P(Faults, FrameCutShortIsNeverStored) {
    // cutReply(1, 3) takes three bytes off the first reply. Over a stream the reply shrinks to
    // FrameOverhead + 2 * 11 - 3 bytes, as the size check expects.
    box.faults().cutReply(1, 3);

    const std::vector<Bytes> out = send(pageRead(PageVolume, 0));

    // One block leaves the box on every transport. The store, not the block count, shows that the
    // cut frame was never decoded.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(console.store.value(PageVolume, 0), StartupStore().value(PageVolume, 0));
    if (transport() == Transport::Usb) {
        // The report's padding stands where the cut bytes were.
        EXPECT_EQ(out[0].size(), UsbBlockSize);
        EXPECT_EQ(console.framesLost, 1);
    } else {
        EXPECT_EQ(out[0].size(), FrameOverhead + 2 * 11 - 3);
        EXPECT_EQ(console.framesLost, 0) << "the framer still waits for the body";
    }
}

TEST_P(Faults, ReplyCutAwayEntirelySendsNothing) {
    // Cutting 100 bytes, more than a whole 18-byte status reply, leaves nothing to send, so the
    // box emits no block.
    box.faults().cutReply(1, 100);

    EXPECT_TRUE(send(statusPoll()).empty());
}

TEST_P(Faults, SilentBoxNeitherAnswersNorActs) {
    // A silent box records each incoming frame but neither answers nor applies it. Once silence is
    // off, the same write is answered again with one block.
    box.faults().setSilent(true);
    const Bytes write = BuildValueFrame(CommandWrite, makeTag(PageMic1, 16), 9);

    EXPECT_TRUE(send(test::connectRequest()).empty());
    EXPECT_TRUE(send(write).empty());

    EXPECT_NE(box.store().value(PageMic1, 16), 9);
    EXPECT_EQ(box.receivedFrames().size(), 2u) << "the frames still reached it";

    box.faults().setSilent(false);
    EXPECT_EQ(send(write).size(), 1u);
}

TEST_P(Faults, DelayedRepliesWaitForTheirTicks) {
    // With a delay of 3, the reply is still held after two ticks and is released on the third.
    box.faults().setReplyDelay(3);
    sendToBox(box, statusPoll());

    box.tick();
    box.tick();
    EXPECT_TRUE(box.takeOutput().empty());
    EXPECT_EQ(box.heldReplies(), 1u);
    box.tick();
    console.receive(box.takeOutput());

    EXPECT_EQ(console.acks, 1);
    EXPECT_EQ(box.heldReplies(), 0u);
}

TEST_P(Faults, ReleasedRepliesKeepTheirOrder) {
    // The first poll's reply is held for 100 ticks, and the status byte becomes 7 before the
    // second, undelayed poll. That second reply queues behind the held one. releaseHeld then lets
    // both out in send order, so the pitches read 5, then 7.
    box.faults().setReplyDelay(100);
    sendToBox(box, statusPoll());
    box.setStatusByte(7);
    box.faults().setReplyDelay(0);
    sendToBox(box, statusPoll());
    EXPECT_TRUE(box.takeOutput().empty()) << "no overtaking a held reply";

    box.releaseHeld();
    console.receive(box.takeOutput());

    EXPECT_EQ(console.pitches, (std::vector<int>{5, 7}));
}

// Re-cut or merged stream output still decodes through the console's
// framer: a connect (acknowledge and device ID), a page and a status poll.
struct ShapeCase {
    const char* name;
    // Chunk size that the output is re-cut to; 0 leaves each reply whole.
    std::size_t split;
    // Merges the burst's replies into a single chunk unless split also cuts it.
    bool coalesce;
    std::size_t chunks; // how many chunks the burst leaves the box in
};

// Chunk counts for the 90-byte burst: split 2 gives 45, split 7 gives ceil(90 / 7) = 13, and split
// 5 gives 18 even with coalescing on. Split 0 leaves the four replies apart, or merges them into
// one chunk when coalesced.
const ShapeCase Shapes[] = {
    {"one reply per chunk", 0, false, 4},
    {"coalesced", 0, true, 1},
    // 90 bytes: acknowledge 2, device ID 11, hint page 59, status 18
    {"single bytes", 1, false, 90},
    {"pairs", 2, false, 45},
    {"odd size", 7, false, 13},
    {"split wins over coalescing", 5, true, 18},
};

class StreamShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(StreamShape, StillDecodes) {
    const ShapeCase& c = GetParam();
    BoxSimulator box(Transport::Tcp);
    ConsoleSide console(Transport::Tcp);
    box.faults().splitOutput(c.split);
    box.faults().coalesceOutput(c.coalesce);

    // All three requests go in before any output is taken. The four replies, two of them from the
    // connect, therefore leave as one burst for the shape knobs to act on.
    for (const Bytes& request : {test::connectRequest(), pageRead(PageHint, 0), statusPoll()})
        sendToBox(box, request);
    const std::vector<Bytes> out = box.takeOutput();
    console.receive(out);

    EXPECT_EQ(out.size(), c.chunks);
    EXPECT_EQ(console.acks, 2) << "the acknowledge and the status reply";
    EXPECT_EQ(console.shownDeviceId, "12A45C07");
    EXPECT_EQ(console.store.value(PageHint, 3), 130);
    EXPECT_EQ(console.pitches, (std::vector<int>{5}));
    EXPECT_EQ(console.framesLost, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamShape, ::testing::ValuesIn(Shapes), test::CaseName{});

TEST(FaultKnobs, ClearTurnsEverythingOff) {
    BoxSimulator box(Transport::Serial);
    box.faults().dropReply(1);
    box.faults().setSilent(true);
    box.faults().setReplyDelay(5);
    box.faults().splitOutput(1);

    // After clear, each knob armed above is off: the poll is answered at once, in one undelayed
    // and unsplit 18-byte block.
    box.faults().clear();
    sendToBox(box, statusPoll());

    const std::vector<Bytes> out = box.takeOutput();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 18u);
}

} // namespace
} // namespace kdsp
