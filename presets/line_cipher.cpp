/*
 * Scrambles each preset-file line by XOR with a repeating key and writes the result as hex text,
 * and reverses it. The key position is the byte's index within the line, so both directions count
 * from the line's first byte.
 */
#include "presets/line_cipher.h"

namespace kdsp {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string ScrambleLine(std::string_view plain) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(plain.size() * 2);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(static_cast<std::uint8_t>(plain[i]) ^
                                                 LineKey[i % LineKey.size()]);
        // High nibble first, so a scrambled byte 0x5A becomes the two characters "5A".
        line += Digits[b >> 4];
        line += Digits[b & 0x0F];
    }
    return line;
}

std::optional<std::string> UnscrambleLine(std::string_view line) {
    // A character left over after the last whole pair is ignored, as the
    // files' first reader did.
    const std::size_t pairs = line.size() / 2;
    std::string plain;
    plain.reserve(pairs);
    // A 5-character line gives 2 pairs decoded with key positions 0 and 1, its last character
    // dropped; an empty line gives an empty string, not nothing.
    for (std::size_t i = 0; i < pairs * 2; i += 2) {
        const int high = hexDigit(line[i]);
        const int low = hexDigit(line[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // The pair's index i/2, not the character index, picks the key byte, matching the byte
        // index ScrambleLine used.
        const auto b =
            static_cast<std::uint8_t>((high << 4 | low) ^ LineKey[(i / 2) % LineKey.size()]);
        plain += static_cast<char>(b);
    }
    return plain;
}

} // namespace kdsp
