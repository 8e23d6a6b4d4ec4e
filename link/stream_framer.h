#pragma once

#include "link/frame_codec.h"

#include <cstdint>

namespace kdsp {

// The views handed to a listener are valid only during the call, and a
// listener never feeds the framer that called it.
class FramerListener {
public:
    virtual ~FramerListener() = default;
    // A complete long frame with a good checksum.
    virtual void frameReceived(ByteView frame) = 0;
    // A complete long frame whose checksum fails: a reply that was cut or
    // damaged. Unless told otherwise it goes where intact frames go.
    virtual void frameDamaged(ByteView frame) { frameReceived(frame); }
    // EE BB, EE AA or EE CC.
    virtual void acknowledgeReceived() = 0;
};

// Finds frames in a byte stream (serial, TCP): hunts for F5 or EE, checks
// the header, then waits for the whole announced body before handing the
// frame on. Bytes may arrive in any split; every complete frame already
// buffered is delivered before feed() returns. After a bad header, a bad
// acknowledge code or a failed checksum the framer hunts again from the
// byte after the false start, so a stray byte costs no real frame and a cut
// frame costs at most itself.
//
// Whatever the input, the work is linear in its size (a byte is looked at
// again only inside the 258 bytes of a false start, and a checksum costs
// the same whatever the frame's length), and the framer holds at most one
// slice of input plus one frame.
class StreamFramer {
public:
    explicit StreamFramer(FramerListener& listener) : listener_(listener) {}

    void feed(ByteView bytes);

    // Back to hunting, dropping any partial frame (a new connection starts clean).
    void reset();

    enum class Phase { Hunt, Header, Body };
    Phase phase() const { return phase_; }

    // Input taken in at a time; bounds what the framer holds.
    static constexpr std::size_t SliceBytes = 4096;
    static constexpr std::size_t MaxHeldBytes = SliceBytes + 255 + 3;
    // Received bytes the framer holds: not yet looked at, or part of the
    // frame being assembled.
    std::size_t heldBytes() const { return held_.size(); }

private:
    void append(ByteView bytes);
    // One step of the current phase; false when it needs more input.
    bool step();
    void hunt();
    bool header();
    bool body();
    void falseStart();
    void dropConsumed();
    std::uint8_t sumOf(std::size_t from, std::size_t to) const;

    FramerListener& listener_;
    Phase phase_ = Phase::Hunt;
    Bytes held_;                  // input not yet consumed, from the frame being assembled on
    Bytes sums_ = Bytes(1, 0);    // sums_[i]: the sum of held_[0, i) modulo 256
    std::size_t start_ = 0;       // where the frame being assembled starts in held_
    std::size_t next_ = 0;        // the first byte not yet looked at
    std::size_t frameLength_ = 0; // of the frame being assembled, once its header is good
};

} // namespace kdsp
