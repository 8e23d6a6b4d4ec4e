#include "link/stream_framer.h"

#include <algorithm>

namespace kdsp {

namespace {

constexpr std::size_t FrameHeaderBytes = 4; // start, address, length, command
constexpr std::size_t AckBytes = 2;
constexpr std::size_t FrameCommandByte = 3;
// The start, address and length bytes come before what the length counts.
constexpr std::size_t UncountedBytes = 3;

} // namespace

void StreamFramer::reset() {
    phase_ = Phase::Hunt;
    held_.clear();
    sums_.assign(1, 0);
    start_ = next_ = frameLength_ = 0;
}

void StreamFramer::feed(ByteView bytes) {
    while (!bytes.empty()) {
        const std::size_t take = std::min(bytes.size(), SliceBytes);
        append(bytes.first(take));
        bytes = bytes.subspan(take);
        while (step()) {
        }
        dropConsumed();
    }
}

void StreamFramer::append(ByteView bytes) {
    held_.insert(held_.end(), bytes.begin(), bytes.end());
    std::uint8_t sum = sums_.back();
    for (const std::uint8_t b : bytes) {
        sum = static_cast<std::uint8_t>(sum + b);
        sums_.push_back(sum);
    }
}

std::uint8_t StreamFramer::sumOf(std::size_t from, std::size_t to) const {
    return static_cast<std::uint8_t>(sums_[to] - sums_[from]);
}

bool StreamFramer::step() {
    switch (phase_) {
    case Phase::Hunt:
        hunt();
        return phase_ != Phase::Hunt;
    case Phase::Header:
        return header();
    case Phase::Body:
        return body();
    }
    return false;
}

void StreamFramer::hunt() {
    const auto first = held_.begin() + static_cast<std::ptrdiff_t>(next_);
    const auto found = std::find_if(
        first, held_.end(), [](std::uint8_t b) { return b == FrameStart || b == AckStart; });
    next_ = static_cast<std::size_t>(found - held_.begin());
    if (found == held_.end())
        return;
    start_ = next_;
    phase_ = Phase::Header;
}

bool StreamFramer::header() {
    const bool ack = held_[start_] == AckStart;
    const std::size_t need = ack ? AckBytes : FrameHeaderBytes;
    if (held_.size() - start_ < need)
        return false;
    if (ack) {
        if (!IsAcknowledgeCode(held_[start_ + 1])) {
            falseStart();
            return true;
        }
        next_ = start_ + AckBytes;
        phase_ = Phase::Hunt;
        listener_.acknowledgeReceived();
        return true;
    }
    const std::uint8_t length = held_[start_ + 2];
    const std::uint8_t command = held_[start_ + FrameCommandByte];
    // A length below 4 cannot hold page, slot and checksum; such a header
    // would otherwise wait for a body that never completes.
    if (held_[start_ + 1] != DeviceAddress || (command != CommandWrite && command != CommandRead) ||
        length < 4) {
        falseStart();
        return true;
    }
    frameLength_ = length + UncountedBytes;
    phase_ = Phase::Body;
    return true;
}

bool StreamFramer::body() {
    if (held_.size() - start_ < frameLength_)
        return false;
    const ByteView frame(held_.data() + start_, frameLength_);
    // The checksum is the start byte plus everything from the command byte
    // to the byte before the checksum.
    const auto sum = static_cast<std::uint8_t>(
        FrameStart + sumOf(start_ + FrameCommandByte, start_ + frameLength_ - 1));
    phase_ = Phase::Hunt;
    if (sum == frame.back()) {
        next_ = start_ + frameLength_;
        listener_.frameReceived(frame);
    } else {
        // A cut frame filled itself from the start of the next one: look for
        // that start among the bytes it took.
        next_ = start_ + 1;
        listener_.frameDamaged(frame);
    }
    return true;
}

void StreamFramer::falseStart() {
    // A stray start byte must not cost the real frame that follows it.
    next_ = start_ + 1;
    phase_ = Phase::Hunt;
}

void StreamFramer::dropConsumed() {
    const std::size_t keepFrom = phase_ == Phase::Hunt ? next_ : start_;
    if (keepFrom == 0)
        return;
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(keepFrom));
    sums_.erase(sums_.begin(), sums_.begin() + static_cast<std::ptrdiff_t>(keepFrom));
    start_ -= std::min(start_, keepFrom);
    next_ -= keepFrom;
}

} // namespace kdsp
