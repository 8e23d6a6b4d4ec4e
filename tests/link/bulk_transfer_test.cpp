/*
 * Drives the link engine through whole-box downloads and uploads against a simulated box. It
 * checks what the box received, what the host showed and what ended in the console's parameter
 * store. Each test builds a fresh Rig, attaches one box on a transport, and either links up or
 * stops once the handshake has started the transfer. It then runs transfer ticks, pumping the
 * box's replies back after each one. Table cases arm faults on the box once the transfer is under
 * way, so the counts and tick numbers in the tables are what the engine's pacing must produce.
 * Requests are compared by their Describe names rather than raw bytes.
 */
#include "engine_rig.h"

#include <functional>
#include <gtest/gtest.h>

namespace kdsp {
namespace {

using test::Describe;
using test::Rig;

// The requests of a transfer as the box received them (connects left out).
std::vector<std::string> transferRequests(const BoxSimulator& box) {
    // Describes every frame the box received and keeps all but "connect", so counts begin with the
    // first transfer request.
    std::vector<std::string> requests;
    for (const std::string& request : Describe(box.receivedFrames()))
        if (request != "connect")
            requests.push_back(request);
    return requests;
}

std::vector<std::string> startingWith(const std::vector<std::string>& requests,
                                      const std::string& prefix) {
    std::vector<std::string> found;
    // rfind with position 0 can only match at the start, so this keeps, in order, the requests
    // that begin with prefix.
    for (const std::string& request : requests)
        if (request.rfind(prefix, 0) == 0)
            found.push_back(request);
    return found;
}

void expectStoresAgree(const ParameterStore& console, const ParameterStore& box) {
    // Walks pages 0 through PageVolume inclusive, each with its own slot count; ASSERT_EQ leaves
    // this helper at the first mismatch, naming its page and slot.
    for (int page = 0; page <= PageVolume; ++page)
        for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)]; ++slot)
            ASSERT_EQ(console.value(page, slot), box.value(page, slot))
                << "page " << page << " slot " << slot;
}

// One full-download scenario; messages are the exact texts the host must have shown by the end.
struct DownloadCase {
    const char* name;
    Transport transport;
    std::function<void(FaultKnobs&)> fault; // armed once the download has started
    int requests;                           // -1: not counted
    std::vector<std::string> messages;
};

// Expected host message when a USB reply fails its checksum, compared verbatim.
const std::string BadChecksum = "数据包丢失数据 校验字不正确！";

// Pages 0..25 over USB in chunks of 25 slots make 72 requests; the two name
// lists and nine information reads add 41.
const DownloadCase DownloadCases[] = {
    {"serial", Transport::Serial, {}, 67, {}},
    {"TCP", Transport::Tcp, {}, 67, {}},
    {"USB", Transport::Usb, {}, 113, {}},
    {"serial, a reply dropped", Transport::Serial, [](FaultKnobs& f) { f.dropReply(10); }, 68, {}},
    {"serial, a checksum broken",
     Transport::Serial,
     [](FaultKnobs& f) { f.corruptReply(5); },
     68,
     {}},
    {"serial, a reply cut short",
     Transport::Serial,
     [](FaultKnobs& f) { f.cutReply(5, 3); },
     -1,
     {}},
    {"TCP, replies split into 3-byte pieces",
     Transport::Tcp,
     [](FaultKnobs& f) { f.splitOutput(3); },
     67,
     {}},
    {"TCP, replies coalesced",
     Transport::Tcp,
     [](FaultKnobs& f) { f.coalesceOutput(true); },
     67,
     {}},
    {"TCP, a reply cut short", Transport::Tcp, [](FaultKnobs& f) { f.cutReply(40, 2); }, -1, {}},
    {"USB, a checksum broken",
     Transport::Usb,
     [](FaultKnobs& f) { f.corruptReply(5); },
     114,
     {BadChecksum}},
};

TEST(BulkTransfer, FullDownloadBringsTheWholeBox) {
    for (const DownloadCase& c : DownloadCases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        BoxSimulator& box = rig.boxOn(c.transport);
        rig.searchUntilLinking();
        // The handshake alone has started the transfer timer; the fault is armed only after this,
        // so it hits the download and not the search.
        ASSERT_TRUE(rig.engine.timerRunning(LinkTimer::Transfer));
        EXPECT_EQ(rig.host.status, "Linking...");
        if (c.fault)
            c.fault(box.faults());

        // runTransfer stops with the transfer timer, so ticks counts only transfer ticks.
        const int ticks = rig.runTransfer();
        if (c.requests > 0) {
            // Serial and TCP ask 26 pages, 16 + 16 names and 9 information reads, 67 in all; one
            // dropped reply or broken checksum costs a resend, 68. USB splits pages into 72
            // chunks, 113, and 114 with its resend. Cut replies (-1) are not counted.
            EXPECT_EQ(transferRequests(box).size(), static_cast<std::size_t>(c.requests));
        }
        // Without faults each tick sends the next request as soon as the
        // previous reply is in, and the link comes up on the tick after the
        // last reply (the first request went out with the handshake).
        if (!c.fault) {
            // The unfaulted counts double as tick counts: 67 on serial and TCP, 113 on USB.
            EXPECT_EQ(ticks, c.requests);
        }

        // Once online, the host has been refreshed exactly once, link-up stage is 1 and the pacing
        // timer is running.
        ASSERT_TRUE(rig.engine.online());
        EXPECT_EQ(rig.host.status, "Online");
        EXPECT_EQ(rig.host.onlineRefreshes, 1);
        EXPECT_EQ(rig.engine.linkUpStage(), 1);
        EXPECT_TRUE(rig.engine.timerRunning(LinkTimer::Pacing));
        expectStoresAgree(rig.store, box.store());
        // Both mode-name lists must match the box name for name.
        for (int k = 0; k < ModesPerList; ++k) {
            EXPECT_EQ(rig.engine.texts().systemModeNames[static_cast<std::size_t>(k)],
                      box.modes().name(ModeList::System, k));
            EXPECT_EQ(rig.engine.texts().hintModeNames[static_cast<std::size_t>(k)],
                      box.modes().name(ModeList::Hint, k));
        }
        // The information reads must have put the password into the engine's texts and the id into
        // the host through deviceIdChanged.
        EXPECT_EQ(rig.engine.texts().devicePassword, "2468");
        EXPECT_EQ(rig.host.deviceId, "12A45C07");
        // Messages must match exactly, so only the USB checksum case may show one.
        EXPECT_EQ(rig.host.messages, c.messages);
    }
}

TEST(BulkTransfer, DownloadAsksInOrderOfPositions) {
    Rig rig;
    BoxSimulator& box = rig.boxOn(Transport::Serial);
    rig.linkUp();
    // Expected order: pages 0 to 25 each in one request from slot 0, the 16 system names, six
    // information reads, the 16 hint names, then three more reads.
    std::vector<std::string> expected;
    for (int page = 0; page <= 25; ++page)
        expected.push_back("read page " + std::to_string(page) + " from 0");
    for (int k = 0; k < 16; ++k)
        expected.push_back("system name " + std::to_string(k));
    for (const char* info :
         {"read 1E01", "read 1E02", "read 1E03", "read 1E04", "read 1E05", "read 1E15"})
        expected.push_back(info);
    for (int k = 0; k < 16; ++k)
        expected.push_back("hint name " + std::to_string(k));
    for (const char* info : {"read 1E21", "read 1E22", "read 1E14"})
        expected.push_back(info);
    EXPECT_EQ(transferRequests(box), expected);
}

// The exact chunk requests for one page, during the download and during a later full upload.
struct PageCase {
    Transport transport;
    int page;
    std::vector<std::string> download;
    std::vector<std::string> upload;
};

// Page 0 over USB takes chunks at 0, 25, 50 and 75, the last 21 values wide on upload (slots 75 to
// 95). Page 1 takes three full chunks. Serial moves page 0 in one request of 95 values.
const PageCase PageCases[] = {
    {Transport::Usb,
     0,
     {"read page 0 from 0", "read page 0 from 25", "read page 0 from 50", "read page 0 from 75"},
     // The last chunk also carries slot 95, just past the page.
     {"upload page 0 from 0 x 25", "upload page 0 from 25 x 25", "upload page 0 from 50 x 25",
      "upload page 0 from 75 x 21"}},
    {Transport::Usb,
     1,
     {"read page 1 from 0", "read page 1 from 25", "read page 1 from 50"},
     {"upload page 1 from 0 x 25", "upload page 1 from 25 x 25", "upload page 1 from 50 x 25"}},
    {Transport::Serial, 0, {"read page 0 from 0"}, {"upload page 0 from 0 x 95"}},
};

TEST(BulkTransfer, UsbMovesPagesInChunksOf25Slots) {
    for (const PageCase& c : PageCases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " over "
                                        << (c.transport == Transport::Usb ? "USB" : "serial"));
        Rig rig;
        BoxSimulator& box = rig.boxOn(c.transport);
        rig.linkUp();
        // The trailing space keeps page 1 from also matching pages 10 to 19.
        const std::string page = "page " + std::to_string(c.page) + " ";
        EXPECT_EQ(startingWith(transferRequests(box), "read " + page), c.download);

        // Clearing first means the upload requests are judged without the download's reads.
        box.clearReceivedFrames();
        rig.engine.enterState(LinkState::UploadAll);
        rig.runTransfer();
        EXPECT_EQ(startingWith(transferRequests(box), "upload " + page), c.upload);
    }
}

TEST(BulkTransfer, SerialUploadSendsAPageAsOneBlock) {
    Rig rig;
    BoxSimulator& box = rig.boxOn(Transport::Serial);
    rig.linkUp();
    box.clearReceivedFrames();
    rig.engine.enterState(LinkState::UploadAll);
    ASSERT_FALSE(box.receivedFrames().empty());
    // The first frame after entering UploadAll is page 0's upload block.
    const Bytes& page0 = box.receivedFrames().front();
    EXPECT_EQ(page0[2], 196); // 95 values, page and first slot, plus 4
    // 199 bytes in all is three more than the 196 held in byte 2.
    EXPECT_EQ(page0.size(), 199u);
}

TEST(BulkTransfer, FullUploadWritesEveryPageThenReadsPage25) {
    for (const Transport transport : {Transport::Serial, Transport::Tcp, Transport::Usb}) {
        SCOPED_TRACE(static_cast<int>(transport));
        Rig rig;
        BoxSimulator& box = rig.boxOn(transport);
        rig.linkUp();
        // A preset file was loaded into the console.
        rig.store.setValue(PageMain, 5, 77);
        rig.store.setValue(PageHint, 3, 111);
        rig.store.setValue(PageVolume, 10, 9);
        box.clearReceivedFrames();
        // Clearing the trace leaves only the upload's events.
        rig.trace.clear();

        rig.engine.enterState(LinkState::UploadAll);
        // Entering UploadAll drops the online flag and shows the transfer status before any tick
        // has run.
        EXPECT_EQ(rig.host.status, "Download...");
        EXPECT_FALSE(rig.engine.online());
        rig.runTransfer();

        EXPECT_TRUE(rig.engine.online());
        const std::vector<std::string> requests = transferRequests(box);
        ASSERT_GE(requests.size(), 2u);
        // A full upload ends with a single read of page 25, sent right after page 25's upload
        // block; no other read is made.
        EXPECT_EQ(requests.back(), "read page 25 from 0");
        EXPECT_EQ(requests[requests.size() - 2].rfind("upload page 25 from 0", 0), 0u);
        EXPECT_EQ(startingWith(requests, "read").size(), 1u);
        // After the read-back, the box holds exactly what the console held.
        expectStoresAgree(rig.store, box.store());
    }
}

TEST(BulkTransfer, HintPagesMoveAloneAndShowProgressFrom88Percent) {
    for (const LinkState state : {LinkState::LoadingHintPages, LinkState::UploadHintPages}) {
        SCOPED_TRACE(static_cast<int>(state));
        Rig rig;
        BoxSimulator& box = rig.boxOn(Transport::Serial);
        rig.linkUp();
        box.clearReceivedFrames();
        rig.host.percents.clear();

        rig.engine.enterState(state);
        rig.runTransfer();

        EXPECT_TRUE(rig.engine.online());
        if (state == LinkState::LoadingHintPages)
            EXPECT_EQ(transferRequests(box),
                      (std::vector<std::string>{"read page 22 from 0", "read page 23 from 0",
                                                "read page 24 from 0"}));
        else
            EXPECT_EQ(transferRequests(box),
                      (std::vector<std::string>{"upload page 22 from 0 x 26",
                                                "upload page 23 from 0 x 26",
                                                "upload page 24 from 0 x 26"}));
        // The host is told the percent on each call; unique collapses repeats. Steps 22, 23, 24
        // and 25 out of 25 give 88, 92, 96 and 100.
        std::vector<int> shown = rig.host.percents;
        shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
        EXPECT_EQ(shown, (std::vector<int>{88, 92, 96, 100}));
    }
}

TEST(BulkTransfer, UploadsStartOnlyWhileOnline) {
    for (const LinkState state : {LinkState::UploadAll, LinkState::UploadHintPages}) {
        Rig rig;
        BoxSimulator& box = rig.boxOn(Transport::Serial);
        // Without a link, entering an upload state must neither start the transfer timer nor send
        // a frame.
        rig.engine.enterState(state);
        EXPECT_FALSE(rig.engine.timerRunning(LinkTimer::Transfer)) << static_cast<int>(state);
        EXPECT_TRUE(box.receivedFrames().empty()) << static_cast<int>(state);
    }
}

// answered counts transfer requests, so the USB cases include page 0's four chunks and page 1's
// three: position 1 is 4 requests, position 2 is 7.
struct WaitCase {
    const char* name;
    Transport transport;
    std::size_t answered;  // requests answered before the box falls silent
    std::vector<int> sent; // ticks after the unanswered request at which it is sent again
    int failsAt;           // tick of the failure, 0 for none
};

// Ticks watched after the unanswered request, enough to pass the failure at tick 132.
constexpr int WaitHorizon = 200;

// Every request, on every transport and at every position, is sent again
// after 11, 21 and 32 ticks of silence; 68 ticks after the third resend the
// transfer fails.
const std::vector<int> Resends = {11, 32, 64};
// Resends at 11, 32 and 64 are 11, 21 and 32 ticks apart; the failure comes at 64 + 68 = 132.
const WaitCase WaitCases[] = {
    {"serial, position 2", Transport::Serial, 2, Resends, 132},
    {"TCP, position 2", Transport::Tcp, 2, Resends, 132},
    {"USB, position 2", Transport::Usb, 7, Resends, 132},
    {"serial, position 1", Transport::Serial, 1, Resends, 132},
    {"TCP, position 1", Transport::Tcp, 1, Resends, 132},
    {"USB, position 1", Transport::Usb, 4, Resends, 132},
};

TEST(BulkTransfer, SilenceIsMetWithWaitsResendsAndFailure) {
    for (const WaitCase& c : WaitCases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        BoxSimulator& box = rig.boxOn(c.transport);
        rig.searchUntilLinking();
        // The handshake already sent the first request; ticks and pumps run until exactly answered
        // requests have gone out, each answered by the pump.
        for (int t = 0; t < 100 && transferRequests(box).size() < c.answered; ++t) {
            rig.engine.transferTick();
            rig.pump();
        }
        ASSERT_EQ(transferRequests(box).size(), c.answered);
        // The box is silenced before the next tick, so that tick's request never gets a reply.
        box.faults().setSilent(true);
        rig.engine.transferTick(); // sends the request that goes unanswered
        const std::string unanswered = transferRequests(box).back();

        std::vector<int> sent;
        int failedAt = 0;
        for (int t = 1; t <= WaitHorizon; ++t) {
            // A received-frame count that grew during this tick marks a resend, which must repeat
            // the unanswered request.
            const std::size_t before = box.receivedFrames().size();
            rig.engine.transferTick();
            if (box.receivedFrames().size() > before) {
                sent.push_back(t);
                EXPECT_EQ(transferRequests(box).back(), unanswered);
            }
            // The first prompt shown marks the failure tick.
            if (failedAt == 0 && !rig.host.prompts.empty())
                failedAt = t;
        }
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(failedAt, c.failsAt);
        if (c.failsAt != 0) {
            // The failure shows exactly one prompt and stops the transfer timer.
            EXPECT_EQ(rig.host.prompts, std::vector<std::string>{"连接失败!/Off Line!"});
            EXPECT_FALSE(rig.engine.timerRunning(LinkTimer::Transfer));
        }
    }
}

TEST(BulkTransfer, AnUploadThatFailsLosesTheLink) {
    Rig rig;
    BoxSimulator& box = rig.boxOn(Transport::Serial);
    rig.linkUp();
    rig.engine.enterState(LinkState::UploadAll);
    // Ticks until the last request sent is page 25's upload block; its reply is pumped in the same
    // pass.
    for (int t = 0; t < 100 && transferRequests(box).back().rfind("upload page 25", 0) != 0; ++t) {
        rig.engine.transferTick();
        rig.pump();
    }
    box.faults().setSilent(true);
    box.clearReceivedFrames();
    for (int t = 0; t < 200; ++t)
        rig.engine.transferTick();
    // The read of page 25 that follows goes out once and is resent three times before the transfer
    // gives up.
    EXPECT_EQ(Describe(box.receivedFrames()), std::vector<std::string>(4, "read page 25 from 0"));
    EXPECT_EQ(rig.host.prompts, std::vector<std::string>{"已断开连接!/Off Line!"});
    EXPECT_FALSE(rig.engine.online());
}

// answered is counted from the frame clear that follows entering the state; -1 lets the download
// run to the end.
struct StagingCase {
    const char* name;
    LinkState state; // the download, entered once the link is up (None: the first download)
    int answered;    // requests answered before the box falls silent; -1: never
};

// The box changes under the console (a front panel, another console) and
// the next download is cut off part-way: values, names and information
// already received must not leak into the console's image.
const StagingCase StagingCases[] = {
    {"first download, cut in the page reads", LinkState::None, 12},
    {"first download, cut in the system names", LinkState::None, 30},
    {"first download, cut in the last information read", LinkState::None, 65},
    {"reload, cut in the page reads", LinkState::Loading, 5},
    {"reload, cut in the hint names", LinkState::Loading, 50},
    {"hint reload, cut after one page", LinkState::LoadingHintPages, 1},
    {"reload, complete", LinkState::Loading, -1},
    {"hint reload, complete", LinkState::LoadingHintPages, -1},
};

TEST(BulkTransfer, ADownloadReachesTheConsoleOnlyWhenComplete) {
    for (const StagingCase& c : StagingCases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        BoxSimulator& box = rig.boxOn(Transport::Serial);
        if (c.state == LinkState::None) {
            rig.searchUntilLinking();
        } else {
            rig.linkUp();
            ASSERT_TRUE(rig.engine.online());
        }
        // What the box holds now differs from the console in every part a
        // download reads.
        for (int page = 0; page <= PageVolume; ++page)
            box.store().setValue(page, 1, box.store().value(page, 1) + 7);
        // Slot 1 of every page moves by 7 and this value is set. Names and password change below,
        // so anything the console took early would show.
        box.store().setValue(PageSystem, 0x15, 4242);
        ParameterStore live = box.store();
        box.modes().store(ModeList::System, 3, live, "CHANGED");
        box.modes().store(ModeList::Hint, 0, live, "HINT CHANGED");
        box.setDevicePassword("9753");
        // Snapshots of what the console holds now; a download cut short must leave all of them
        // untouched.
        const ParameterStore before = rig.store;
        const LinkTexts textsBefore = rig.engine.texts();
        const std::string captionBefore = rig.host.deviceId;
        if (c.state != LinkState::None)
            rig.engine.enterState(c.state);
        // Cleared after entering the state, so answered counts only this download's requests.
        box.clearReceivedFrames();
        // For a reload, one pump hands the engine what the box produced while the state was being
        // entered.
        if (c.state != LinkState::None)
            rig.pump();

        // Stops once answered requests have gone out; with answered -1 the loop and the silencing
        // are skipped, so the download completes.
        for (int t = 0; t < 200 && c.answered >= 0 &&
                        static_cast<int>(transferRequests(box).size()) < c.answered;
             ++t) {
            rig.engine.transferTick();
            rig.pump();
        }
        if (c.answered >= 0)
            box.faults().setSilent(true);
        rig.runTransfer();

        const LinkTexts& texts = rig.engine.texts();
        if (c.answered >= 0) {
            EXPECT_FALSE(rig.engine.online());
            // A cut download leaves the store, names, password, id and host caption exactly as
            // before.
            EXPECT_TRUE(rig.store == before);
            EXPECT_EQ(texts.systemModeNames, textsBefore.systemModeNames);
            EXPECT_EQ(texts.hintModeNames, textsBefore.hintModeNames);
            EXPECT_EQ(texts.devicePassword, textsBefore.devicePassword);
            EXPECT_EQ(texts.deviceId, textsBefore.deviceId);
            EXPECT_EQ(rig.host.deviceId, captionBefore);
        } else {
            ASSERT_TRUE(rig.engine.online());
            // A completed hint reload covers only PageHint to PageHint + 2; a full reload covers
            // every page, plus the information value, names and password.
            const int first = c.state == LinkState::LoadingHintPages ? PageHint : 0;
            const int last = c.state == LinkState::LoadingHintPages ? PageHint + 2 : PageVolume;
            for (int page = first; page <= last; ++page)
                EXPECT_EQ(rig.store.value(page, 1), box.store().value(page, 1)) << page;
            if (c.state == LinkState::Loading) {
                EXPECT_EQ(rig.store.value(PageSystem, 0x15), 4242);
                EXPECT_EQ(texts.systemModeNames[3], "CHANGED");
                EXPECT_EQ(texts.hintModeNames[0], "HINT CHANGED");
                EXPECT_EQ(texts.devicePassword, "9753");
            }
        }
    }
}

struct SlowBoxCase {
    const char* name;
    Transport transport;
    bool upload;
    std::function<void(FaultKnobs&)> fault;
};

// Replies later than the resend wait (11 ticks), lost requests and frames
// for a page nobody asked for: a transfer ends with the console's image
// equal to the box (or fails, though none of these needs to). Never a shifted name, never a value
// filed under the wrong page, never an upload block taken as delivered when the box lost it.
const SlowBoxCase SlowBoxCases[] = {
    {"download, replies 15 ticks late", Transport::Serial, false,
     [](FaultKnobs& f) { f.setReplyDelay(15); }},
    {"download, replies 30 ticks late", Transport::Tcp, false,
     [](FaultKnobs& f) { f.setReplyDelay(30); }},
    {"download, replies 15 ticks late and every 7th request lost", Transport::Serial, false,
     [](FaultKnobs& f) {
         f.setReplyDelay(15);
         f.dropRequestEvery(7);
     }},
    {"download, every 3rd page frame labelled as the page before", Transport::Serial, false,
     [](FaultKnobs& f) { f.wrongPageEvery(3); }},
    {"download over USB, every 3rd page frame labelled as the page before", Transport::Usb, false,
     [](FaultKnobs& f) { f.wrongPageEvery(3); }},
    {"download, every reply twice and 12 ticks late", Transport::Tcp, false,
     [](FaultKnobs& f) {
         f.duplicateEvery(1);
         f.setReplyDelay(12);
     }},
    {"upload, acknowledges 15 ticks late and one block lost", Transport::Serial, true,
     [](FaultKnobs& f) {
         f.setReplyDelay(15);
         f.dropRequest(9);
     }},
    {"upload, acknowledges 25 ticks late and every 5th block lost", Transport::Tcp, true,
     [](FaultKnobs& f) {
         f.setReplyDelay(25);
         f.dropRequestEvery(5);
     }},
};

TEST(BulkTransfer, LateLostOrStrayRepliesEndExactOrFail) {
    for (const SlowBoxCase& c : SlowBoxCases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        BoxSimulator& box = rig.boxOn(c.transport);
        if (c.upload) {
            rig.linkUp();
            ASSERT_TRUE(rig.engine.online());
            // A preset file was loaded: every page differs from the box.
            for (int page = 0; page <= PageVolume; ++page)
                rig.store.setValue(page, 2, box.store().value(page, 2) + 1);
            // Faults are armed after link-up, so only the upload meets them.
            c.fault(box.faults());
            rig.engine.enterState(LinkState::UploadAll);
        } else {
            rig.searchUntilLinking();
            // For a download, faults are armed after the handshake, so the search is unaffected.
            c.fault(box.faults());
        }
        // A 20000-tick limit leaves room for replies up to 30 ticks late and for the waits before
        // resends.
        rig.runTransfer(20000);
        // After the transfer has stopped, whatever the box still outputs is pumped in, so late or
        // stray frames reach an engine that has finished.
        box.releaseHeld();
        rig.pump();

        ASSERT_FALSE(rig.engine.timerRunning(LinkTimer::Transfer));
        // Each of these leaves the transfer enough time and tries to end
        // exact; failing would be safe, but it is not what happens.
        ASSERT_TRUE(rig.engine.online());
        // An empty list means every slot, both name lists and the password match.
        EXPECT_EQ(test::ImageDifferences(rig.store, rig.engine.texts(), box),
                  std::vector<std::string>{});
    }
}

TEST(BulkTransfer, ProgressRoundsHalvesToEven) {
    struct Case {
        int step, end, percent;
    };
    // Halves round to even: 1/40 = 2.5 gives 2, 3/40 = 7.5 gives 8, 25/40 = 62.5 gives 62. A step
    // past the end, 30/29, still shows 100.
    const Case cases[] = {
        {0, 40, 0},   {1, 40, 2},    {3, 40, 8},   {25, 40, 62},
        {30, 40, 75}, {40, 40, 100}, {22, 25, 88}, {30, 29, 100}, // the final read of a full upload
    };
    ParameterStore store;
    struct NoSink : FrameSink {
        void sendValueFrame(ByteView) override {}
        void sendBlockFrame(ByteView) override {}
    } sink;
    // Only setProgress and percent are exercised, so a default store and a sink that drops frames
    // are enough.
    BulkTransfer transfer(store, sink);
    for (const Case& c : cases) {
        transfer.setProgress(c.step, c.end);
        EXPECT_EQ(transfer.percent(), c.percent) << c.step << "/" << c.end;
    }
}

} // namespace
} // namespace kdsp
