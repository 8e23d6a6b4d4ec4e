#pragma once

#include "link/frame_codec.h"
#include "link/frame_decoder.h"
#include "link/link_texts.h"
#include "model/parameter_store.h"

#include <optional>
#include <vector>

namespace kdsp {

// Where the transfer's requests go: the link's current transport.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // A 9-byte value frame (page reads); write errors are not reported.
    virtual void sendValueFrame(ByteView frame) = 0;
    // Any other frame (name and information reads, page uploads).
    virtual void sendBlockFrame(ByteView frame) = 0;
};

enum class TransferKind { FullDownload, PartialDownload, FullUpload, PartialUpload };

// Moves whole pages between the store and the box, one request outstanding
// at a time. Positions 0..25 are the parameter pages, 30 and 37 the two
// mode-name lists (16 requests each), 31..36 and 38..40 information reads.
// Over USB a page goes in chunks of 25 slots. The reply to a request lets
// the next one go on the following tick. Every request, the first one
// included, is on the waiting clock: unanswered it is sent again after 11,
// 21 and 32 ticks, or at once when its reply came damaged; the transfer
// fails 68 ticks after the third resend. So a transfer either ends with
// every reply in or fails; it never waits for ever.
//
// Acknowledges and name replies do not say which request they answer, so a
// request that was sent more than once may still draw a second answer after
// the first. Before the next request goes, the transfer waits for a quiet
// gap longer than the box took to answer, and drops whatever arrives in it;
// a box that will not fall quiet fails the transfer. A box that has shown
// itself slow is given that long (and half again) before a resend.
class BulkTransfer {
public:
    enum class Outcome { Running, Finished, Failed };

    BulkTransfer(const ParameterStore& store, FrameSink& sink) : store_(store), sink_(sink) {}

    // Sends the first request at once, its clock started.
    void start(TransferKind kind, Transport transport);
    // The next transfer, when it is a full download, reads only these
    // pages, in order: parameter pages 0..25, and for the command page (30)
    // the information reads, never the mode names. With none it finishes on
    // its first tick. Unset: everything, as always.
    void readOnlyPages(const std::optional<std::vector<int>>& pages) { onlyPages_ = pages; }
    // One transfer timer tick. Finished and Failed end the transfer.
    Outcome tick();
    // The link has left the transfer behind (a connect, disconnect or lost link).
    void abandon() { running_ = false; }
    bool running() const { return running_; }

    // From the receive path. An acknowledge (or a status reply) answers an
    // upload block; a download request is answered only by the frame it
    // asked for, so a late or repeated reply never moves a download on.
    void acknowledgeReceived();
    void frameReceived(int page, int slot);
    void markFrameLost() { frameLost_ = true; }
    // Whether a page frame is the one the outstanding request asked for;
    // anything else must not reach the store.
    bool wantsPageFrame(int page, int slot) const;

    // The name request whose reply is awaited, if the transfer is at that list.
    std::optional<int> outstandingName(ModeList list) const;

    // Progress: step / end in percent, to the nearest whole number with a
    // half going to the even neighbour, kept within 0..100.
    int percent() const;
    int step() const { return step_; }
    int end() const { return end_; }
    // The connect and disconnect commands reset the progress's scale.
    void setProgress(int step, int end) {
        step_ = step;
        end_ = end;
    }

    static constexpr int FullEnd = 40;
    static constexpr int FullUploadEnd = 29;
    static constexpr int PartialEnd = 25;
    // Resends of one request before the transfer fails.
    static constexpr int MaxResends = 3;
    // Answers a quiet gap may swallow before the transfer gives up.
    static constexpr int MaxQuietRestarts = 8;

private:
    // What answers the outstanding request.
    enum class Awaited { Acknowledge, PageFrame, CommandFrame, Nothing };

    void send();
    // Narrows the download to onlyPages_; false when there is nothing to read.
    bool chooseOnlyPages(const std::vector<int>& pages);
    bool wanted(int step) const;
    Outcome retry();
    void advance();
    void heardDuringQuiet();
    bool quiet() const { return quietTicks_ > 0; }
    int lastChunk() const;
    int firstSlot() const;

    const ParameterStore& store_;
    FrameSink& sink_;

    bool running_ = false;
    bool partial_ = false;
    bool upload_ = false;
    Transport transport_ = Transport::Serial;
    int step_ = 0;
    int end_ = FullEnd;
    int chunk_ = 0;
    int nameIndex_ = 0;
    int ticks_ = 0;
    int resends_ = 0;
    int sinceFirstSend_ = 0; // ticks since the request first went out
    int slowestReply_ = 0;   // the longest the box took to answer a request of this transfer
    int answeredAfter_ =
        0; // ticks from the first send to the answer, for the request in its quiet gap
    int quietLength_ = 0;
    int quietTicks_ = 0; // left of the quiet gap; 0 when none runs
    int quietRestarts_ = 0;
    bool quietKept_ = false; // the gap after this request's answer is over
    Awaited awaited_ = Awaited::Nothing;
    int awaitedPage_ = 0;
    int awaitedSlot_ = 0;
    bool replied_ = false;
    bool frameLost_ = false;
    std::optional<std::vector<int>> onlyPages_;
    std::vector<bool> wanted_; // empty: every position
};

} // namespace kdsp
