/*
 * Takes the console's bytes and turns each good frame into a request for handle(). A USB report is
 * checked here as one frame at byte 0. A serial or TCP stream piece goes to the framer instead,
 * which calls acceptFrame back through the listener. acceptFrame checks the checksum, logs the
 * frame and asks the fault knobs whether the box acts on it. The status byte lives in the store as
 * the music page's pitch slot, so the reply and the store cannot disagree.
 */
#include "sim/box_simulator.h"

namespace kdsp {

namespace {

constexpr std::size_t LengthByte = 2;
constexpr std::size_t CommandByte = 3;
constexpr std::size_t PageByte = 4;
constexpr std::size_t SlotByte = 5;
constexpr std::size_t PayloadByte = 6;
constexpr std::size_t MinLength = 4; // command, page, slot, checksum
constexpr int MusicPitchSlot = 3;

bool isCommand(std::uint8_t b) {
    return b == CommandWrite || b == CommandRead;
}

} // namespace

BoxSimulator::BoxSimulator(Transport transport)
    : transport_(transport), store_(BoxStartStore()), modes_(BoxStartModes()),
      password_(BoxStartPassword), systemCode_(BoxStartSystemCode), deviceId_(BoxStartDeviceId),
      outbox_(transport) {}

std::uint8_t BoxSimulator::statusByte() const {
    // Only the low byte of the stored value is reported: a stored 0x1234 gives 0x34.
    return static_cast<std::uint8_t>(store_.value(PageMusic, MusicPitchSlot) & 0xFF);
}

void BoxSimulator::setStatusByte(std::uint8_t pitch) {
    store_.setValue(PageMusic, MusicPitchSlot, pitch);
}

void BoxSimulator::receive(ByteView bytes) {
    if (bytes.empty())
        return;
    if (transport_ == Transport::Usb)
        receiveReport(bytes);
    else
        framer_.feed(bytes);
}

void BoxSimulator::receiveReport(ByteView report) {
    // The frame's own length byte says where it ends; the rest is padding.
    const bool headerOk = report.size() > CommandByte && report[0] == FrameStart &&
                          report[1] == DeviceAddress && isCommand(report[CommandByte]) &&
                          report[LengthByte] >= MinLength;
    // The length byte counts from the command byte to the checksum, so the start, address and
    // length bytes add 3. A length of 4 gives a 7-byte frame with no payload.
    const std::size_t frameSize = headerOk ? report[LengthByte] + 3u : 0;
    // A report shorter than the length it declares is rejected; bytes past frameSize are padding
    // and never read.
    if (!headerOk || report.size() < frameSize) {
        ++rejected_;
        return;
    }
    acceptFrame(report.first(frameSize));
}

void BoxSimulator::acceptFrame(ByteView frame) {
    if (FrameChecksum(frame) != frame.back()) {
        ++rejected_;
        return;
    }
    // Logged before the fault checks, so frames a silent box or a lost request ignores still show
    // up.
    received_.emplace_back(frame.begin(), frame.end());
    // Silence is tested first, so a silent box does not call takeRequest and the request-loss
    // counters do not advance.
    if (faults().silent() || !faults().takeRequest())
        return;
    // The payload is everything between the slot byte and the checksum: a 7-byte frame gives 7 - 6
    // - 1 = 0 bytes.
    handle({frame[CommandByte], frame[PageByte], frame[SlotByte],
            frame.subspan(PayloadByte, frame.size() - PayloadByte - 1)});
}

} // namespace kdsp
