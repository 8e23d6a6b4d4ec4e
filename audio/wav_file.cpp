/*
 * Reads a RIFF WAVE image in memory into a layout and its raw PCM bytes, and, for the analyser,
 * loads a file from disk, checks its length at 48 kHz and converts it. ParseWav walks the chunks
 * after the 12-byte header, keeping the latest format chunk and returning at the first data chunk,
 * which must come after a format chunk. Small little-endian readers pull out the header fields.
 * Every failure returns nothing, with the reason written to error.
 */
#include "audio/wav_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace kdsp::audio {

namespace {

// Reads bytes at..at+3 as a little-endian value; the caller must keep at+4 within b.
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Compares the four-character chunk id at `at`. Callers check bounds first: the size guard covers
// offsets 0 and 8, and the loop condition covers every chunk id.
bool IsId(std::span<const std::uint8_t> b, std::size_t at, const char* id) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (b[at + i] != static_cast<std::uint8_t>(id[i]))
            return false;
    }
    return true;
}

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// 8-bit WAV PCM is unsigned, hence UInt8. Float is taken only at 32 bits, so 64-bit float and
// other PCM sizes are refused.
std::optional<SampleFormat> SampleFormatOf(std::uint16_t tag, std::uint16_t bits) {
    if (tag == FormatPcm) {
        switch (bits) {
        case 8:
            return SampleFormat::UInt8;
        case 16:
            return SampleFormat::Int16;
        case 24:
            return SampleFormat::Int24;
        case 32:
            return SampleFormat::Int32;
        default:
            return std::nullopt;
        }
    }
    if (tag == FormatFloat && bits == 32)
        return SampleFormat::Float32;
    return std::nullopt;
}

} // namespace

std::optional<WavSound> ParseWav(std::span<const std::uint8_t> file, std::string& error) {
    if (file.size() < 12 || !IsId(file, 0, "RIFF") || !IsId(file, 8, "WAVE")) {
        error = "not a WAV file";
        return std::nullopt;
    }
    std::optional<PcmLayout> layout;
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        // Each chunk is a 4-byte id, a 4-byte little-endian size and a body. The loop condition
        // ensures the 8-byte head is present, so body never exceeds file.size(). For example, a
        // data chunk that declares 1000 bytes with only 600 left yields 600 bytes.
        const std::size_t size = Le32(file, at + 4);
        const std::size_t body = at + 8;
        // A data chunk cut short by a truncated download still holds sound.
        const std::size_t available = std::min(size, file.size() - body);
        if (IsId(file, at, "fmt ")) {
            if (available < 16) {
                error = "damaged format chunk";
                return std::nullopt;
            }
            std::uint16_t tag = Le16(file, body);
            const std::uint16_t channels = Le16(file, body + 2);
            const std::uint32_t rate = Le32(file, body + 4);
            const std::uint16_t bits = Le16(file, body + 14);
            // In the extensible format, the real tag is the first two bytes of the sub-format at
            // offset 24, so a 1 or 3 there maps like a plain chunk. A shorter extensible chunk
            // keeps 0xFFFE and is refused.
            if (tag == FormatExtensible && available >= 26)
                tag = Le16(file, body + 24); // the sub-format's first two bytes
            const std::optional<SampleFormat> format = SampleFormatOf(tag, bits);
            if (!format || channels == 0) {
                error = "unsupported sample format";
                return std::nullopt;
            }
            if (rate < MinWavRate || rate > MaxWavRate) {
                error = "sample rate " + std::to_string(rate) + " Hz is outside " +
                        std::to_string(MinWavRate) + ".." + std::to_string(MaxWavRate) + " Hz";
                return std::nullopt;
            }
            // A later format chunk replaces this one; only the layout in force when the data chunk
            // is reached counts.
            layout = PcmLayout{*format, channels, static_cast<int>(rate)};
        } else if (IsId(file, at, "data")) {
            if (!layout) {
                error = "data before the format chunk";
                return std::nullopt;
            }
            WavSound sound{*layout, {}};
            const auto first = file.begin() + static_cast<std::ptrdiff_t>(body);
            sound.pcm.assign(first, first + static_cast<std::ptrdiff_t>(available));
            return sound;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1);
    }
    // Reached when the chunks run out without a data chunk; the message tells whether a format
    // chunk was seen.
    error = layout ? "no sound data" : "no format chunk";
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> LoadWavForAnalyser(const std::string& path,
                                                            std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    std::optional<WavSound> sound = ParseWav(file, error);
    if (!sound)
        return std::nullopt;
    // Integer division drops a trailing partial frame.
    const auto frames = sound->pcm.size() / static_cast<std::size_t>(sound->layout.bytesPerFrame());
    const auto rate = static_cast<std::size_t>(sound->layout.rate);
    // The length is checked at the analyser's rate before any conversion, so a long file is
    // refused without converting it. For example, eleven minutes at 44.1 kHz is 29,106,000 frames;
    // times 48000 over 44100 that gives 31,680,000, above the 28,800,000 allowed.
    if (frames * static_cast<std::size_t>(AnalyserLayout.rate) / rate > MaxAnalyserSamples) {
        error = "longer than the " + std::to_string(MaxAnalyserSamples / 48000 / 60) +
                " minutes the analyser takes";
        return std::nullopt;
    }
    std::vector<std::uint8_t> samples;
    PcmConverter converter(sound->layout);
    converter.convert(sound->pcm, samples);
    // An empty result is reported with the same reason as a missing data chunk.
    if (samples.empty()) {
        error = "no sound data";
        return std::nullopt;
    }
    return samples;
}

} // namespace kdsp::audio
