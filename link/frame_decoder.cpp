/*
 * Decodes one received block into store writes, link texts and decoder events. Over USB and TCP,
 * an acknowledge block is reported at once and any block that is not a frame is dropped; serial
 * blocks skip that test. The length and checksum are then checked before any other byte is read,
 * and a failing frame reports frameLost. An intact frame is routed by its page byte: parameter
 * pages are stored slot by slot, the status page counts as an answer and may carry the pitch, and
 * other system pages are command replies. Every store write goes through store(), so valueStored
 * follows each one.
 */
#include "link/frame_decoder.h"

#include <algorithm>

namespace kdsp {

namespace {

// Byte 2 holds the length, and a frame spans length + 3 bytes with its checksum last. Byte 4 is
// the page, byte 5 the first slot, and values start at byte 6. A status reply carries its pitch at
// byte 16.
constexpr std::size_t PageByte = 4;
constexpr std::size_t SlotByte = 5;
constexpr std::size_t PayloadByte = 6;
constexpr std::size_t StatusByte = 16;
constexpr int PitchSlot = 3;

// Two bytes, low byte first: 0x34 then 0x12 gives 0x1234, which is 4660.
int valueAt(ByteView frame, std::size_t at) {
    return frame[at] + 256 * frame[at + 1];
}

// Reads at most 20 bytes. Any byte above 0x7F or below 0x1E becomes '?', so the name holds only
// single-byte characters.
std::string sanitisedName(ByteView payload) {
    std::string name;
    for (std::uint8_t b : payload.first(std::min<std::size_t>(payload.size(), 20)))
        name += (b > 0x7F || b < 0x1E) ? '?' : static_cast<char>(b);
    return name;
}

} // namespace

void FrameDecoder::decode(Transport transport, ByteView block) {
    if (block.empty())
        return;
    if (transport != Transport::Serial) {
        if (block[0] == AckStart) {
            if (block.size() >= 2 && IsAcknowledgeCode(block[1]))
                events_.acknowledged();
            return;
        }
        if (block[0] != FrameStart)
            return;
    }

    // With a length byte of 10, a block of 8 bytes gets the short-frame message. A block of 12
    // passes this test but is dropped silently below, because it needs 13 bytes.
    const std::size_t length = block.size() >= 3 ? block[2] : 0;
    if (block.size() < length || block.size() < 3) {
        events_.frameLost();
        events_.showMessage(ShortFrameMessage);
        return;
    }
    // A frame a few bytes short of its header's promise, or one too short to
    // hold a header, is as damaged as a bad checksum and is never read past
    // its end.
    if (length < 4 || block.size() < length + 3) {
        events_.frameLost();
        return;
    }

    // USB reports carry padding, so the frame is cut to length + 3 bytes; a length of 10 puts the
    // checksum at byte 12. Serial and TCP blocks are already one frame each.
    const std::size_t frameLength = transport == Transport::Usb ? length + 3 : block.size();
    const ByteView frame = block.first(frameLength);
    if (FrameChecksum(frame) != frame.back()) {
        events_.frameLost();
        if (transport == Transport::Usb)
            events_.showMessage(BadChecksumMessage);
        return;
    }

    const int page = frame[PageByte];
    // Pages from PageSystem up are never refused. The wanted question is asked before frameDecoded
    // reports the frame, and a refused parameter frame is still reported but leaves the store
    // untouched.
    const bool wanted = page >= PageSystem || events_.pageFrameWanted(page, frame[SlotByte]);
    events_.frameDecoded(page, frame[SlotByte]);
    if (page < PageSystem) {
        if (wanted)
            storePageValues(frame);
    } else if (page == PageStatus) {
        handleStatus(frame, frameLength);
    } else {
        handleCommandReply(frame);
    }
}

void FrameDecoder::store(int page, int slot, std::int32_t value) {
    store_->setValue(page, slot, value);
    events_.valueStored(page, slot, value);
}

void FrameDecoder::storePageValues(ByteView frame) {
    const int page = frame[PageByte];
    const int firstSlot = frame[SlotByte];
    // A length of 10 gives (10 - 4) / 2 = 3 values, for slots firstSlot to firstSlot + 2. decode
    // has already ensured the length is at least 4, so the subtraction cannot wrap.
    const std::size_t count = (frame[2] - 4u) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const int slot = firstSlot + static_cast<int>(i);
        if (slot >= SlotsPerPage)
            break; // a page has no room past its last slot
        store(page, slot, valueAt(frame, PayloadByte + 2 * i));
    }
}

// Every status reply counts as an answer, whatever its slot. Only a slot-0 reply longer than 16
// bytes carries the pitch, and an unchanged pitch stores nothing and raises no event.
void FrameDecoder::handleStatus(ByteView frame, std::size_t frameLength) {
    events_.acknowledged();
    if (frame[SlotByte] != 0 || frameLength <= StatusByte)
        return;
    const int pitch = frame[StatusByte];
    if (pitch == store_->value(PageMusic, PitchSlot))
        return;
    store(PageMusic, PitchSlot, pitch);
    events_.pitchChanged(pitch);
}

void FrameDecoder::handleCommandReply(ByteView frame) {
    const int page = frame[PageByte];
    const int slot = frame[SlotByte];
    // The payload is length - 4 bytes starting at byte 6. The length checks in decode keep it
    // inside the frame.
    const ByteView payload = frame.subspan(PayloadByte, frame[2] - 4u);

    switch (slot) {
    case slotOf(command::SystemModeName):
    case slotOf(command::HintModeName): {
        const ModeList list = slot == 0 ? ModeList::System : ModeList::Hint;
        // A name nobody asked for belongs to no mode.
        if (const auto index = events_.outstandingNameRequest(list);
            index && *index >= 0 && *index < ModesPerList)
            texts_->names(list)[static_cast<std::size_t>(*index)] = sanitisedName(payload);
        return;
    }
    case slotOf(command::DevicePassword):
        texts_->devicePassword.assign(payload.begin(), payload.end());
        return;
    case slotOf(command::SystemCode):
        texts_->systemCode.assign(payload.begin(), payload.end());
        return;
    case slotOf(command::DeviceId):
        // With fewer than four payload bytes, the previous device ID and its event are left as
        // they were.
        if (payload.size() >= 4) {
            texts_->deviceId = FormatHex(payload.first(4));
            std::erase(texts_->deviceId, ' ');
            events_.deviceIdReceived(texts_->deviceId);
        }
        return;
    // Replies on these slots have nothing to keep.
    case 0x0B:
    case 0x0C:
    case slotOf(command::BlockUpload):
    case slotOf(command::BlockRequest):
        return;
    default:
        break;
    }
    // Only the command page itself has a place in the store.
    if (slot >= slotOf(command::Connection) || page != PageSystem || payload.size() < 2)
        return;
    // The stored value is the payload's first two bytes, low byte first.
    store(page, slot, valueAt(frame, PayloadByte));
}

} // namespace kdsp
