// WAV images built chunk by chunk: format chunks with any tag, channel
// count, rate and sample size (plain or extensible), data chunks whose
// sizes may lie, other chunks and raw bytes. An accepted sound must keep to
// the rates the reader promises and convert without fault.
#include "audio/pcm_converter.h"
#include "audio/wav_file.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends `value` little-endian in `bytes` bytes, and bytes past the fourth are zero. For example,
// put(out, 0x11223344, 6) appends 44 33 22 11 00 00.
void put(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i, value = i < 4 ? value >> 8 : 0)
        out.push_back(static_cast<std::uint8_t>(value));
}

// Copies exactly four characters of the id, with no terminator.
void putId(Bytes& out, const char* id) {
    out.insert(out.end(), id, id + 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Bytes file;
    putId(file, "RIFF");
    // The RIFF size comes from the input, so it may disagree with the real length.
    put(file, input.ConsumeIntegral<std::uint32_t>(), 4);
    // One input in sixteen carries a wrong form type.
    putId(file, input.ConsumeIntegralInRange(0, 15) == 0 ? "WAVX" : "WAVE");
    // The size is checked before each chunk is added, so a file can end slightly past 65536 bytes.
    while (input.remaining_bytes() > 0 && file.size() < 65536) {
        const int choice = input.ConsumeIntegralInRange(0, 3);
        if (choice == 0) {
            putId(file, "fmt ");
            const bool extensible = input.ConsumeBool();
            // An extensible format chunk declares 40 bytes: 16 basic bytes, 2 for the extension
            // size and 22 of extension. A plain one declares 0..18 bytes whatever it actually
            // holds.
            put(file, extensible ? 40 : input.ConsumeIntegralInRange(0u, 18u), 4);
            put(file, extensible ? 0xFFFE : input.PickValueInArray({1u, 3u, 2u, 0u}), 2);
            put(file, input.ConsumeIntegralInRange(0u, 9u), 2);
            // The fixed rates sit on either side of 8000 and 384000, and one entry is arbitrary.
            put(file,
                input.PickValueInArray({1u, 7999u, 8000u, 44100u, 48000u, 384000u, 384001u,
                                        input.ConsumeIntegral<std::uint32_t>()}),
                4);
            // Byte rate and block align are left at zero.
            put(file, 0, 4);
            put(file, 0, 2);
            put(file, input.PickValueInArray({8u, 16u, 24u, 32u, 12u, 0u}), 2);
            if (extensible) {
                // The extension is its size (22), 6 zero bytes for valid bits and channel mask, a
                // 2-byte subformat tag and 14 zero bytes completing the GUID. That is 24 bytes,
                // matching the declared 40.
                put(file, 22, 2);
                put(file, 0, 6);
                put(file, input.PickValueInArray({1u, 3u, 2u}), 2);
                put(file, 0, 14);
            }
        } else if (choice == 1) {
            putId(file, "data");
            const Bytes pcm =
                input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 512));
            // Half the time the declared data size matches the bytes that follow; otherwise it is
            // arbitrary.
            put(file,
                input.ConsumeBool() ? static_cast<std::uint32_t>(pcm.size())
                                    : input.ConsumeIntegral<std::uint32_t>(),
                4);
            file.insert(file.end(), pcm.begin(), pcm.end());
        } else if (choice == 2) {
            putId(file, "LIST");
            // A LIST header with a size of 0..9 and no body, so its declared size swallows
            // whatever follows.
            put(file, input.ConsumeIntegralInRange(0u, 9u), 4);
        } else {
            const Bytes raw =
                input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 16));
            file.insert(file.end(), raw.begin(), raw.end());
        }
    }
    std::string error;
    const auto sound = kdsp::audio::ParseWav(file, error);
    if (!sound)
        return 0;
    const auto rate = static_cast<std::uint32_t>(sound->layout.rate);
    // Aborting makes the fuzzer report any accepted sound whose rate lies outside the promised
    // range.
    if (rate < kdsp::audio::MinWavRate || rate > kdsp::audio::MaxWavRate)
        std::abort();
    std::vector<std::uint8_t> samples;
    // The conversion runs only to reach faults; its output is thrown away.
    kdsp::audio::PcmConverter(sound->layout).convert(sound->pcm, samples);
    return 0;
}
