/*
 * Decodes a scrambled preset file into checked parameter values and applies them to a page table.
 * DecodePresetFile unscrambles every line and checks the header, line count and checksum before
 * returning values. Any failure returns an empty result with a status, so nothing from a bad file
 * can be stored. The expected layout is two header lines, the data lines, a line-count line and a
 * checksum line.
 */
#include "presets/preset_reader.h"

#include "presets/line_cipher.h"
#include "presets/preset_format.h"

#include <charconv>
#include <optional>
#include <string>

namespace kdsp {

namespace {

// Lines as a text-file reader sees them: CR LF, LF or a lone CR ends a
// line, and a line end at the very end opens no further line.
std::vector<std::string_view> splitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.push_back(bytes.substr(start, i - start));
        // CR LF counts as one line end: "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives "a", ""
        // and "b".
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

// A whole decimal integer, optionally negative, that fits 32 bits.
std::optional<std::int32_t> parseInteger(std::string_view text) {
    // A leading '+' is refused here. from_chars must then consume all the text, so "12x" fails,
    // and a number past 32 bits gives an error instead of wrapping.
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The number after the first space of a line, up to the next space.
std::optional<std::int32_t> numberAfterFirstSpace(std::string_view line) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = line.substr(space + 1);
    // For "W2 1234 x" the number text is "1234". A line that ends at its first space gives empty
    // text and so no number.
    rest = rest.substr(0, rest.find(' '));
    return parseInteger(rest);
}

bool headerHolds(std::string_view line, int mask, int expected) {
    const auto number = numberAfterFirstSpace(line);
    return number && (*number ^ mask) == expected;
}

PresetReadResult failed(PresetStatus status) {
    return {status, {}, {}, {}};
}

} // namespace

PresetReadResult DecodePresetFile(PresetKind kind, std::string_view bytes) {
    // The size is checked before any line is split, so an oversized file costs no decoding.
    if (bytes.size() > MaxPresetFileSize)
        return failed(PresetStatus::Corrupted);

    std::vector<std::string> lines;
    for (std::string_view line : splitLines(bytes)) {
        auto plain = UnscrambleLine(line);
        if (!plain)
            return failed(PresetStatus::Corrupted);
        lines.push_back(std::move(*plain));
    }

    const PresetKindInfo& info = InfoOf(kind);
    if (lines.size() < 2)
        return failed(PresetStatus::Corrupted);
    // The header is checked before the line count, so two readable lines with another kind's
    // numbers give FormatError rather than Corrupted.
    if (!headerHolds(lines[0], info.headerMask, HeaderFirstNumber) ||
        !headerHolds(lines[1], info.headerMask, HeaderSecondNumber))
        return failed(PresetStatus::FormatError);
    if (lines.size() < 4)
        return failed(PresetStatus::Corrupted);

    const std::size_t last = lines.size() - 1;
    const auto lineCount = numberAfterFirstSpace(lines[last - 1]);
    if (!lineCount || *lineCount < 0 || static_cast<std::size_t>(*lineCount) != last - 1)
        return failed(PresetStatus::Corrupted);

    PresetReadResult result{PresetStatus::Ok, {}, {}, {}};
    std::uint32_t sum = 0;
    for (std::size_t k = 2; k + 1 < last; ++k) {
        const std::string_view line = lines[k];
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos)
            return failed(PresetStatus::Corrupted);
        const auto address = parseInteger(line.substr(0, space));
        const auto value = parseInteger(line.substr(space + 1));
        if (!address || !value)
            return failed(PresetStatus::Corrupted);

        const auto key = static_cast<std::int32_t>(k);
        const Tag tag = *address ^ key;
        const std::int32_t v = *value ^ key;
        // The box takes 16-bit values; anything else would reach it as its
        // low 16 bits, a value the file never held.
        if (v < 0 || v > MaxPresetValue)
            return failed(PresetStatus::Corrupted);
        // The value is added before the slot checks, so a line that is then skipped still counts
        // towards the checksum. The unsigned sum wraps modulo 2^32 instead of overflowing.
        sum += static_cast<std::uint32_t>(v);

        // A negative address names no slot; the first reader would have
        // written in front of the page.
        const int page = pageOf(tag);
        const int slot = slotOf(tag);
        if (tag < 0 || page >= PageCount || slot >= SlotCount[static_cast<std::size_t>(page)])
            continue;
        // For a whole-setup file, written covers pages 0..26 and values covers pages 0..21, so
        // pages 22..26 are kept for copying but never stored.
        if (page >= info.firstPageWritten && page <= info.lastPageWritten)
            result.written.push_back({tag, v});
        if (page >= info.firstPageAccepted && page <= info.lastPageAccepted)
            result.values.push_back({tag, v});
    }

    const auto checksum = numberAfterFirstSpace(lines[last]);
    if (!checksum || *checksum != PresetChecksum(static_cast<std::int32_t>(sum)))
        return failed(PresetStatus::Corrupted);
    return result;
}

void ApplyPresetValues(std::span<const PresetValue> values, PageTable& store) {
    // Values are applied in file order, so a tag that appears twice ends with its later value.
    for (const PresetValue& v : values)
        store.setValue(v.tag, v.value);
}

std::vector<PresetValue> AcceptedValues(PresetKind kind, std::span<const PresetValue> values) {
    const PresetKindInfo& info = InfoOf(kind);
    std::vector<PresetValue> accepted;
    for (const PresetValue& v : values)
        if (pageOf(v.tag) >= info.firstPageAccepted && pageOf(v.tag) <= info.lastPageAccepted)
            accepted.push_back(v);
    return accepted;
}

} // namespace kdsp
