/*
 * Carries out the fault knobs. One-shot faults are countdowns kept in lists, and each reply or
 * request decrements them. Periodic faults test a running counter against their period. apply is
 * called once per outgoing reply and returns zero, one or two copies. takeRequest is called once
 * per well-formed request.
 */
#include "sim/fault_knobs.h"

#include <algorithm>

namespace kdsp {

void FaultKnobs::dropReply(std::size_t n) {
    arm(Kind::Drop, n, 0);
}

void FaultKnobs::corruptReply(std::size_t n) {
    arm(Kind::Corrupt, n, 0);
}

void FaultKnobs::cutReply(std::size_t n, std::size_t bytes) {
    arm(Kind::Cut, n, bytes);
}

void FaultKnobs::duplicateReply(std::size_t n) {
    arm(Kind::Duplicate, n, 0);
}

void FaultKnobs::dropRequest(std::size_t n) {
    // An n of 0 queues nothing, as arm does for replies.
    if (n > 0)
        requestsToDrop_.push_back(n);
}

bool FaultKnobs::takeRequest() {
    // The counter is raised before the test, so with every 3 the 3rd, 6th, ... requests are lost.
    bool lost = strikes(dropRequestEvery_, ++requestsSeen_);
    // Every pending countdown is decremented on each request. Several reaching zero together are
    // all removed but lose just this one request.
    for (auto it = requestsToDrop_.begin(); it != requestsToDrop_.end();) {
        if (--*it > 0) {
            ++it;
            continue;
        }
        lost = true;
        it = requestsToDrop_.erase(it);
    }
    return !lost;
}

namespace {

constexpr std::size_t ReplyPageByte = 4;

constexpr std::size_t ReplySlotByte = 5;

// Labels a data frame as the answer to a neighbouring request, checksum
// fixed: a parameter page as the page before, a command-page reply as the
// slot before.
void relabel(Bytes& reply) {
    // Pages below PageSystem are parameter pages and get their page byte changed; the others get
    // their slot byte changed.
    const std::size_t at = reply[ReplyPageByte] < PageSystem ? ReplyPageByte : ReplySlotByte;
    // 0 has no predecessor, so it becomes 1; for example page 5 becomes 4.
    reply[at] = reply[at] == 0 ? 1 : static_cast<std::uint8_t>(reply[at] - 1);
    // The checksum is recomputed so the relabelled frame still passes the console's check.
    reply.back() = FrameChecksum(reply);
}

bool isDataFrame(const Bytes& reply) {
    return reply.size() > ReplySlotByte + 1 && reply[0] == FrameStart &&
           reply[ReplyPageByte] <= PageSystem;
}

} // namespace

void FaultKnobs::arm(Kind kind, std::size_t n, std::size_t bytes) {
    if (n > 0)
        armed_.push_back({kind, n, bytes});
}

void FaultKnobs::clear() {
    *this = FaultKnobs{};
}

std::vector<Bytes> FaultKnobs::apply(Bytes reply) {
    bool drop = false;
    bool corrupt = false;
    bool duplicate = false;
    std::size_t cut = 0;
    for (auto it = armed_.begin(); it != armed_.end();) {
        // An entry armed with n = 1 reaches zero on the very next reply.
        if (--it->remaining > 0) {
            ++it;
            continue;
        }
        switch (it->kind) {
        case Kind::Drop:
            drop = true;
            break;
        case Kind::Corrupt:
            corrupt = true;
            break;
        case Kind::Cut:
            // Several cuts on one reply use the largest, not the sum.
            cut = std::max(cut, it->bytes);
            break;
        case Kind::Duplicate:
            duplicate = true;
            break;
        }
        it = armed_.erase(it);
    }

    // Every reply is counted, dropped ones included, and the periodic window compares against this
    // count.
    ++repliesSeen_;
    drop = drop || periodicStrikes(dropEvery_);
    corrupt = corrupt || periodicStrikes(corruptEvery_);
    if (periodicStrikes(cutEvery_))
        cut = std::max(cut, cutEveryBytes_);
    duplicate = duplicate || periodicStrikes(duplicateEvery_);
    // Relabelling comes before corruption, so a corrupted relabelled frame gets its new checksum
    // inverted.
    if (isDataFrame(reply) && strikes(wrongPageEvery_, ++dataFramesSeen_))
        relabel(reply);

    if (drop)
        return {};
    if (corrupt && !reply.empty())
        reply.back() = static_cast<std::uint8_t>(~reply.back());
    // min keeps the subtraction from wrapping. A cut at least as long as the reply empties it, and
    // an empty reply goes out as nothing.
    reply.resize(reply.size() - std::min(cut, reply.size()));
    if (reply.empty())
        return {};
    // Both copies carry the same corruption and cut.
    if (duplicate)
        return {reply, reply};
    return {std::move(reply)};
}

} // namespace kdsp
