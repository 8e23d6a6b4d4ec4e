#include "link/bulk_transfer.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kdsp {

namespace {

constexpr int LastPagePosition = 25;
constexpr int FirstSkippedPosition = 26; // 26..29 are never requested
constexpr int SystemNamePosition = 30;
constexpr int HintNamePosition = 37;
constexpr int PartialFirstPage = PageHint; // pages 22..24
constexpr int UsbChunkSlots = 25;
constexpr int FinalReadPage = PageVolume;

// Ticks without a reply before each resend of a request, and before the
// transfer gives up after the last one.
constexpr std::array<int, BulkTransfer::MaxResends + 1> WaitTicks = {11, 21, 32, 68};

// The command-page slot read at each position from 30 to 40; the two name
// positions (30, 37) have their own requests.
constexpr std::array<int, 11> InfoSlots = {-1,   0x01, 0x02, 0x03, 0x04, 0x05,
                                           0x15, -1,   0x21, 0x22, 0x14};

Bytes pageRead(int page, int firstSlot) {
    return BuildValueFrame(CommandRead, command::BlockRequest, page + 256 * firstSlot);
}

bool isNamePosition(int step) {
    return step == SystemNamePosition || step == HintNamePosition;
}

} // namespace

void BulkTransfer::start(TransferKind kind, Transport transport) {
    const bool partial =
        kind == TransferKind::PartialDownload || kind == TransferKind::PartialUpload;
    partial_ = partial;
    upload_ = kind == TransferKind::FullUpload || kind == TransferKind::PartialUpload;
    transport_ = transport;
    step_ = partial ? PartialFirstPage : 0;
    end_ = partial ? PartialEnd : (kind == TransferKind::FullUpload ? FullUploadEnd : FullEnd);
    chunk_ = 0;
    nameIndex_ = 0;
    slowestReply_ = 0;
    // A damaged frame seen before this transfer began says nothing about it.
    frameLost_ = false;
    running_ = true;
    wanted_.clear();
    // Used up by this transfer, whatever its kind.
    const auto only = std::exchange(onlyPages_, std::nullopt);
    if (kind == TransferKind::FullDownload && only && !chooseOnlyPages(*only))
        return;
    send();
}

bool BulkTransfer::chooseOnlyPages(const std::vector<int>& pages) {
    wanted_.assign(FullEnd + 1, false);
    for (int page : pages) {
        if (page >= 0 && page <= LastPagePosition)
            wanted_[static_cast<std::size_t>(page)] = true;
        // The command page is what the information reads store.
        if (page == PageSystem)
            for (int position = SystemNamePosition + 1; position <= FullEnd; ++position)
                wanted_[static_cast<std::size_t>(position)] = position != HintNamePosition;
    }
    const auto first = std::ranges::find(wanted_, true);
    if (first == wanted_.end()) {
        // Nothing to read: done on the first tick.
        step_ = end_ = 0;
        awaited_ = Awaited::Nothing;
        replied_ = true;
        return false;
    }
    step_ = static_cast<int>(first - wanted_.begin());
    end_ = static_cast<int>(wanted_.rend() -
                            std::ranges::find(wanted_.rbegin(), wanted_.rend(), true)) -
           1;
    return true;
}

bool BulkTransfer::wanted(int step) const {
    return wanted_.empty() ||
           (step < static_cast<int>(wanted_.size()) && wanted_[static_cast<std::size_t>(step)]);
}

BulkTransfer::Outcome BulkTransfer::tick() {
    if (!running_)
        return Outcome::Running;
    ++ticks_;
    ++sinceFirstSend_;
    if (quiet()) {
        if (quietRestarts_ > MaxQuietRestarts) {
            running_ = false;
            return Outcome::Failed;
        }
        if (--quietTicks_ > 0)
            return Outcome::Running;
        quietKept_ = true;
    }
    if (replied_) {
        frameLost_ = false;
        // Unsent again, the request's own time is the box's; after a resend
        // it is known only once a second answer shows up in the quiet gap.
        if (resends_ == 0)
            slowestReply_ = std::max(slowestReply_, sinceFirstSend_);
        if (resends_ > 0 && !quietKept_) {
            answeredAfter_ = sinceFirstSend_;
            // The box took this long to answer; every copy of the request it
            // still owes an answer to went out before that answer came.
            quietLength_ = sinceFirstSend_ + sinceFirstSend_ / 2 + 2;
            quietTicks_ = quietLength_;
            quietRestarts_ = 0;
            return Outcome::Running;
        }
        if (step_ >= end_) {
            running_ = false;
            return Outcome::Finished;
        }
        advance();
        // A download narrowed to some pages may end on the volume page, at
        // the same position; it still has that page to read.
        if (partial_ && step_ == PartialEnd) {
            // Nothing left to ask: finish on the next tick.
            ticks_ = 0;
            return Outcome::Running;
        }
        send();
        return Outcome::Running;
    }
    if (frameLost_) {
        frameLost_ = false;
        return retry();
    }
    // A box known to be slow gets the time it needs before a request goes
    // again: each early resend costs a second answer and a quiet gap.
    const int wait = std::max(WaitTicks[static_cast<std::size_t>(resends_)],
                              slowestReply_ + slowestReply_ / 2 + 1);
    if (ticks_ >= wait)
        return retry();
    return Outcome::Running;
}

void BulkTransfer::heardDuringQuiet() {
    quietTicks_ = quietLength_;
    ++quietRestarts_;
    // Both the request and its resend were answered: the first answer
    // was to the request itself.
    slowestReply_ = std::max(slowestReply_, answeredAfter_);
}

void BulkTransfer::acknowledgeReceived() {
    if (!running_)
        return;
    if (quiet())
        heardDuringQuiet();
    else if (awaited_ == Awaited::Acknowledge)
        replied_ = true;
}

void BulkTransfer::frameReceived(int page, int slot) {
    if (!running_)
        return;
    if (quiet()) {
        heardDuringQuiet();
        return;
    }
    if (awaited_ == Awaited::PageFrame && page == awaitedPage_ && slot == awaitedSlot_)
        replied_ = true;
    if (awaited_ == Awaited::CommandFrame && page == PageSystem && slot == awaitedSlot_)
        replied_ = true;
}

bool BulkTransfer::wantsPageFrame(int page, int slot) const {
    return running_ && !quiet() && awaited_ == Awaited::PageFrame && page == awaitedPage_ &&
           slot == awaitedSlot_;
}

BulkTransfer::Outcome BulkTransfer::retry() {
    if (resends_ == MaxResends) {
        running_ = false;
        return Outcome::Failed;
    }
    const int resends = resends_ + 1;
    const int sinceFirstSend = sinceFirstSend_;
    send();
    resends_ = resends;
    sinceFirstSend_ = sinceFirstSend;
    return Outcome::Running;
}

std::optional<int> BulkTransfer::outstandingName(ModeList list) const {
    const int position = list == ModeList::System ? SystemNamePosition : HintNamePosition;
    if (!running_ || step_ != position || quiet())
        return std::nullopt;
    return nameIndex_;
}

int BulkTransfer::percent() const {
    if (end_ <= 0)
        return 0;
    const int scaled = std::max(step_, 0) * 100;
    int whole = scaled / end_;
    const int twiceRest = 2 * (scaled % end_);
    if (twiceRest > end_ || (twiceRest == end_ && whole % 2 == 1))
        ++whole;
    return std::min(whole, 100);
}

int BulkTransfer::firstSlot() const {
    return transport_ == Transport::Usb ? UsbChunkSlots * chunk_ : 0;
}

void BulkTransfer::send() {
    replied_ = false;
    resends_ = 0;
    ticks_ = 0;
    sinceFirstSend_ = 0;
    quietTicks_ = 0;
    quietKept_ = false;
    if (step_ >= end_ && upload_) {
        // A read after the last block tells when the box has taken it all.
        awaited_ = Awaited::PageFrame;
        awaitedPage_ = FinalReadPage;
        awaitedSlot_ = 0;
        sink_.sendValueFrame(pageRead(FinalReadPage, 0));
        return;
    }
    if (step_ <= LastPagePosition) {
        const int page = step_;
        const int first = firstSlot();
        if (!upload_) {
            awaited_ = Awaited::PageFrame;
            awaitedPage_ = page;
            awaitedSlot_ = first;
            sink_.sendValueFrame(pageRead(page, first));
            return;
        }
        const int count = SlotCount[static_cast<std::size_t>(page)];
        // Over USB the last chunk of a page also carries the slot just past
        // it, as the box has always been sent.
        int values =
            transport_ == Transport::Usb ? std::min(UsbChunkSlots, count - first + 1) : count;
        values = std::min(values, SlotsPerPage - first);
        Bytes payload = {static_cast<std::uint8_t>(page), static_cast<std::uint8_t>(first)};
        for (int slot = first; slot < first + values; ++slot) {
            const std::int32_t v = store_.value(page, slot);
            payload.push_back(static_cast<std::uint8_t>(v & 0xFF));
            payload.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        }
        awaited_ = Awaited::Acknowledge;
        sink_.sendBlockFrame(BuildBlockFrame(CommandWrite, command::BlockUpload, payload));
        return;
    }
    awaited_ = Awaited::CommandFrame;
    if (isNamePosition(step_)) {
        const Tag address =
            step_ == SystemNamePosition ? command::SystemModeName : command::HintModeName;
        awaitedSlot_ = slotOf(address);
        const std::uint8_t payload[] = {static_cast<std::uint8_t>(nameIndex_), 0};
        sink_.sendBlockFrame(BuildBlockFrame(CommandRead, address, payload));
        return;
    }
    const int slot = InfoSlots[static_cast<std::size_t>(step_ - SystemNamePosition)];
    awaitedSlot_ = slot;
    sink_.sendBlockFrame(BuildBlockFrame(CommandRead, makeTag(PageSystem, slot), {}));
}

void BulkTransfer::advance() {
    const int from = step_;
    if (isNamePosition(step_)) {
        if (++nameIndex_ >= ModesPerList) {
            nameIndex_ = 0;
            ++step_;
        }
    } else if (transport_ == Transport::Usb) {
        if (++chunk_ > lastChunk()) {
            chunk_ = 0;
            ++step_;
        }
    } else {
        ++step_;
    }
    while (step_ < end_ && !wanted(step_))
        ++step_;
    if (step_ == FirstSkippedPosition)
        step_ = SystemNamePosition;
    if (step_ != from && isNamePosition(step_))
        nameIndex_ = 0;
}

int BulkTransfer::lastChunk() const {
    // Information positions are one request each.
    if (step_ > LastPagePosition)
        return 0;
    return (SlotCount[static_cast<std::size_t>(step_)] - 1) / UsbChunkSlots;
}

} // namespace kdsp
