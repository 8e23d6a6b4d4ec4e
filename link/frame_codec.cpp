/*
 * Builds and parses the box's frames. Value frames go through BuildBlockFrame with a two-byte
 * payload, so every frame gets the same header, length byte and checksum. Text commands pick read
 * or write by address. Mode-store text is an index byte, a zero byte and the name, and
 * StoredModeOf reverses StoreCommandText.
 */
#include "link/frame_codec.h"

#include "link/link_texts.h"

#include <stdexcept>
#include <string>

namespace kdsp {

namespace {

std::uint8_t byteOf(int v) {
    return static_cast<std::uint8_t>(v & 0xFF);
}

} // namespace

std::uint8_t FrameChecksum(ByteView frame) {
    // The sum takes the start byte, skips the address and length bytes at indices 1 and 2, and
    // stops before the last byte, the checksum itself. For F5 C0 06 B0 01 02 03 04 the sum is
    // 0x1AF, giving AF.
    unsigned sum = frame.empty() ? 0 : frame[0];
    for (std::size_t i = 3; i + 1 < frame.size(); ++i)
        sum += frame[i];
    return static_cast<std::uint8_t>(sum & 0xFF);
}

Bytes BuildBlockFrame(std::uint8_t command, Tag address, ByteView payload) {
    if (payload.size() > MaxPayload)
        throw std::length_error("frame payload longer than 251 bytes");
    Bytes frame;
    frame.reserve(payload.size() + FrameOverhead);
    frame.push_back(FrameStart);
    frame.push_back(DeviceAddress);
    // Counts the command byte, two address bytes, payload and checksum, so a two-byte value
    // payload gives 6.
    frame.push_back(static_cast<std::uint8_t>(payload.size() + 4));
    frame.push_back(command);
    frame.push_back(byteOf(address >> 8));
    frame.push_back(byteOf(address));
    frame.insert(frame.end(), payload.begin(), payload.end());
    // The zero placeholder makes the frame complete for FrameChecksum, which skips the last byte,
    // so the placeholder does not affect the sum.
    frame.push_back(0);
    frame.back() = FrameChecksum(frame);
    return frame;
}

Bytes BuildValueFrame(std::uint8_t command, Tag address, std::int32_t value) {
    const std::uint8_t payload[] = {byteOf(value), byteOf(value >> 8)};
    return BuildBlockFrame(command, address, payload);
}

Bytes BuildTextCommand(Tag address, std::string_view text) {
    Bytes payload(text.begin(), text.end());
    std::uint8_t command = CommandWrite;
    if (address == command::SystemModeName) {
        command = CommandRead;
    } else if (address == command::SystemModeStore) {
        // The store text is padded with spaces, or cut, to exactly 22 bytes: index, zero, then 20
        // for the name.
        payload.resize(2 + command::StoreNameLength, ' ');
    }
    return BuildBlockFrame(command, address, payload);
}

std::string StoreCommandText(int index, std::string_view name) {
    std::string text;
    text += static_cast<char>(index);
    text += '\0';
    text += name;
    return text;
}

std::optional<StoredMode> StoredModeOf(std::string_view text) {
    if (text.size() < 2 || text[1] != '\0')
        return std::nullopt;
    // The byte is read as unsigned, so an index above 127 does not turn negative. Indices at or
    // past ModesPerList are refused.
    const int index = static_cast<unsigned char>(text[0]);
    if (index >= ModesPerList)
        return std::nullopt;
    return StoredMode{index, std::string(text.substr(2))};
}

std::string FormatHex(ByteView bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += Digits[b >> 4];
        text += Digits[b & 0x0F];
    }
    return text;
}

} // namespace kdsp
