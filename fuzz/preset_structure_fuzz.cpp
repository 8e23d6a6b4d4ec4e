// The preset reader behind its cipher and checksum. Random bytes almost
// never pass those gates, so this target mutates the plain lines of a
// preset file (header words, addresses, values, the line count, the
// checksum), mostly makes the line count and checksum agree again, and
// enciphers the result: the reader's checks behind the gates are reached.
// Inputs stay real preset files, so a crash found reproduces as a file.
#include "fuzz/preset_checks.h"
#include "presets/line_cipher.h"
#include "presets/preset_format.h"

#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using namespace kdsp;
using Lines = std::vector<std::string>;

// The file's lines unscrambled; a line that is no hex is kept as it is.
Lines plainLines(std::string_view file) {
    Lines lines;
    std::size_t start = 0;
    while (start < file.size()) {
        std::size_t end = file.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = file.size();
        const std::string_view line = file.substr(start, end - start);
        auto plain = UnscrambleLine(line);
        lines.push_back(plain ? std::move(*plain) : std::string(line));
        start = end + 1;
        if (start < file.size() && file[end] == '\r' && file[start] == '\n')
            ++start;
    }
    return lines;
}

std::int32_t numberOr(std::string_view text, std::int32_t fallback) {
    std::int32_t value = fallback;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

constexpr std::array<std::int32_t, 9> Interesting = {0,     1,  255,     256,    65535,
                                                     65536, -1, INT_MAX, INT_MIN};

// Mostly values a box could hold, sometimes the edges and beyond.
std::int32_t pickNumber(std::mt19937& random) {
    switch (random() % 4) {
    case 0:
        return Interesting[random() % Interesting.size()];
    case 1:
        return static_cast<std::int32_t>(random());
    default:
        return static_cast<std::int32_t>(random() % 65536);
    }
}

// One structural change to the data lines; false when there are none.
bool mutateDataLine(Lines& lines, std::mt19937& random) {
    if (lines.size() < 5)
        return false;
    const std::size_t k = 2 + random() % (lines.size() - 4);
    std::string& line = lines[k];
    const std::size_t space = line.find(' ');
    const auto key = static_cast<std::int32_t>(k);
    const std::int32_t address = numberOr(line.substr(0, space), 0) ^ key;
    const std::int32_t value = space == std::string::npos
                                   ? 0
                                   : numberOr(std::string_view(line).substr(space + 1), 0) ^ key;
    switch (random() % 5) {
    case 0: // a value anywhere in 32 bits
        line = std::to_string(address ^ key) + ' ' + std::to_string(pickNumber(random) ^ key);
        break;
    case 1: // an address on any page and slot, or none
        line =
            std::to_string((pickNumber(random) % 0x2000) ^ key) + ' ' + std::to_string(value ^ key);
        break;
    case 2: // a line gone
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
        break;
    case 3: // a line twice
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(k), line);
        break;
    default: // the key of another line
        line = std::to_string(address) + ' ' + std::to_string(value);
        break;
    }
    return true;
}

// Bytes of the plain text, mutated by libFuzzer's own mutators.
void mutateText(Lines& lines, std::mt19937& random) {
    if (lines.empty())
        lines.emplace_back();
    std::string& line = lines[random() % lines.size()];
    const std::size_t size = line.size();
    line.resize(size * 2 + 16);
    line.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(line.data()), size, line.size()));
}

// The line count and checksum as a writer would have put them.
void agree(Lines& lines, bool count, bool checksum) {
    if (lines.size() < 4)
        return;
    const std::size_t last = lines.size() - 1;
    if (count)
        lines[last - 1] = std::string(LineCountWord) + std::to_string(last - 1);
    if (checksum) {
        std::uint32_t sum = 0;
        for (std::size_t k = 2; k + 1 < last; ++k) {
            const std::size_t space = lines[k].find(' ');
            if (space != std::string::npos)
                sum += static_cast<std::uint32_t>(
                    numberOr(std::string_view(lines[k]).substr(space + 1), 0) ^
                    static_cast<std::int32_t>(k));
        }
        lines[last] = std::string(ChecksumWord) +
                      std::to_string(PresetChecksum(static_cast<std::int32_t>(sum)));
    }
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    std::mt19937 random(seed);
    Lines lines = plainLines(std::string_view(reinterpret_cast<const char*>(data), size));
    if (random() % 4 == 0 || !mutateDataLine(lines, random))
        mutateText(lines, random);
    agree(lines, random() % 8 != 0, random() % 8 != 0);

    std::string file;
    for (const std::string& line : lines)
        file += ScrambleLine(line) + std::string(PresetLineEnd);
    if (file.size() > maxSize)
        return size; // too long to hand back: keep the input as it was
    std::memcpy(data, file.data(), file.size());
    return file.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kdsp::fuzz::CheckPresetReader(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
