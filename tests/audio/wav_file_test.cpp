#include "audio/pcm_converter.h"
#include "audio/wav_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

namespace kdsp::audio {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, unsigned v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutId(Bytes& b, const char* id) {
    // One byte at a time: GCC 12 at -O2 misreads a range insert into an
    // empty vector as an overflow.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(id[i]));
}

// RIFF header, a format chunk (with the extensible tail when the tag is
// 0xFFFE, naming `subFormat`), an odd-sized chunk to skip, then data.
Bytes Wav(unsigned tag, unsigned channels, unsigned rate, unsigned bits, const Bytes& pcm,
          unsigned subFormat = 1) {
    Bytes b;
    PutId(b, "RIFF");
    Put32(b, 0); // length fields are not trusted
    PutId(b, "WAVE");
    PutId(b, "fmt ");
    const bool extensible = tag == 0xFFFE;
    Put32(b, extensible ? 40 : 16);
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * bits / 8);
    Put16(b, channels * bits / 8);
    Put16(b, bits);
    if (extensible) {
        Put16(b, 22);
        Put16(b, bits);
        Put32(b, 0);
        Put16(b, subFormat);
        b.insert(b.end(), 14, 0);
    }
    PutId(b, "LIST");
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0}); // padded to even
    PutId(b, "data");
    Put32(b, static_cast<unsigned>(pcm.size()));
    b.insert(b.end(), pcm.begin(), pcm.end());
    return b;
}

Bytes Analyser(const Bytes& file) {
    std::string error;
    const auto sound = ParseWav(file, error);
    EXPECT_TRUE(sound) << error;
    if (!sound)
        return {};
    Bytes out;
    PcmConverter converter(sound->layout);
    converter.convert(sound->pcm, out);
    return out;
}

TEST(WavFile, LayoutsBecomeEightBitMono) {
    struct Case {
        const char* name;
        Bytes file;
        std::uint8_t sample; // every converted sample
    };
    Bytes stereo16; // left +0.5, right -0.25: the mean is +0.125
    Bytes float32;  // +1.5 clips to full scale
    Bytes int24;    // -0.5
    for (int i = 0; i < 64; ++i) {
        Put16(stereo16, 0x4000);
        Put16(stereo16, 0xE000);
        float32.insert(float32.end(), {0, 0, 0xC0, 0x3F});
        int24.insert(int24.end(), {0, 0, 0xC0});
    }
    const Case cases[] = {
        {"16-bit stereo", Wav(1, 2, 48000, 16, stereo16), 144},
        {"float", Wav(3, 1, 48000, 32, float32), 255},
        {"24-bit", Wav(1, 1, 48000, 24, int24), 64},
        {"extensible 16-bit", Wav(0xFFFE, 2, 48000, 16, stereo16), 144},
        {"8-bit", Wav(1, 1, 48000, 8, Bytes(64, 20)), 20},
    };
    for (const Case& c : cases) {
        const Bytes out = Analyser(c.file);
        ASSERT_FALSE(out.empty()) << c.name;
        for (const std::uint8_t s : out)
            ASSERT_EQ(s, c.sample) << c.name;
    }
}

// Amplitude (full scale 1) of `frequency` in analyser samples from `skip`
// on, over 4800 samples (0.1 s): a whole number of cycles of every
// frequency below tested.
double AmplitudeAt(const Bytes& samples, double frequency, std::size_t skip) {
    constexpr std::size_t Count = 4800;
    EXPECT_GE(samples.size(), skip + Count);
    if (samples.size() < skip + Count)
        return 0.0;
    double re = 0.0, im = 0.0;
    for (std::size_t n = 0; n < Count; ++n) {
        const double x = (samples[skip + n] - 128) / 128.0;
        const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(n) / 48000;
        re += x * std::cos(phase);
        im -= x * std::sin(phase);
    }
    return 2 * std::hypot(re, im) / Count;
}

// A rate change passes what the analyser can show and stops what lies
// beyond its Nyquist frequency, which would otherwise fold back as a tone
// that is not there.
TEST(PcmConverter, ChangesTheRateThroughALowPass) {
    struct Case {
        int rate;
        double tone;
        double seenAt; // where the tone, or its alias, would show at 48 kHz
        bool passes;
    } cases[] = {
        {44100, 1000, 1000, true},   {96000, 1000, 1000, true},    {96000, 15000, 15000, true},
        {22050, 5000, 5000, true},   {96000, 30000, 18000, false}, {192000, 50000, 2000, false},
        {88200, 40000, 8000, false},
    };
    for (const Case& c : cases) {
        Bytes pcm;
        for (int n = 0; n < c.rate * 3 / 10; ++n) {
            const double v = 0.5 * std::sin(2 * std::numbers::pi * c.tone * n / c.rate);
            Put16(pcm, static_cast<unsigned>(static_cast<int>(std::lround(v * 32767))) & 0xFFFF);
        }
        Bytes out;
        PcmConverter({SampleFormat::Int16, 1, c.rate}).convert(pcm, out);
        const double amplitude = AmplitudeAt(out, c.seenAt, 1000);
        if (c.passes)
            EXPECT_NEAR(amplitude, 0.5, 0.03) << c.rate << " Hz, " << c.tone << " Hz tone";
        else
            EXPECT_LT(amplitude, 0.005)
                << c.rate << " Hz, " << c.tone << " Hz tone: alias at " << c.seenAt << " Hz";
    }
}

TEST(PcmConverter, EqualRatesPassEverySampleAsItIs) {
    const Bytes ramp{100, 110, 120, 130, 255, 0};
    Bytes out;
    PcmConverter({SampleFormat::UInt8, 1, 48000}).convert(ramp, out);
    EXPECT_EQ(out, ramp);
}

TEST(WavFile, RefusesWhatItCannotPlay) {
    struct Case {
        const char* name;
        Bytes file;
        const char* error;
    };
    Bytes dataFirst{'R', 'I', 'F', 'F', 0,   0,   0, 0, 'W', 'A',
                    'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0,   0};
    const Case cases[] = {
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, "not a WAV file"},
        {"ADPCM", Wav(2, 1, 48000, 4, Bytes(8)), "unsupported sample format"},
        {"12-bit", Wav(1, 1, 48000, 12, Bytes(8)), "unsupported sample format"},
        {"extensible float of 16 bits", Wav(0xFFFE, 1, 48000, 16, Bytes(8), 3),
         "unsupported sample format"},
        {"no channels", Wav(1, 0, 48000, 16, Bytes(8)), "unsupported sample format"},
        {"data first", dataFirst, "data before the format chunk"},
        {"a rate of 1 Hz", Wav(1, 1, 1, 8, Bytes(8)),
         "sample rate 1 Hz is outside 8000..384000 Hz"},
        {"just under 8 kHz", Wav(1, 1, 7999, 8, Bytes(8)),
         "sample rate 7999 Hz is outside 8000..384000 Hz"},
        {"just over 384 kHz", Wav(1, 1, 384001, 8, Bytes(8)),
         "sample rate 384001 Hz is outside 8000..384000 Hz"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseWav(c.file, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(PcmConverter, PiecesCutAnywhereGiveTheSameStream) {
    Bytes pcm;
    for (int i = 0; i < 300; ++i) {
        const double v = std::sin(i * 0.1);
        Put16(pcm, static_cast<unsigned>(static_cast<int>(v * 20000)) & 0xFFFF);
        Put16(pcm, static_cast<unsigned>(static_cast<int>(-v * 10000)) & 0xFFFF);
    }
    const PcmLayout layout{SampleFormat::Int16, 2, 44100};
    Bytes whole;
    PcmConverter(layout).convert(pcm, whole);
    Bytes pieces;
    PcmConverter converter(layout);
    for (std::size_t at = 0; at < pcm.size(); at += 7) {
        const std::size_t end = std::min(pcm.size(), at + 7);
        converter.convert(std::span<const std::uint8_t>(pcm.data() + at, end - at), pieces);
    }
    EXPECT_EQ(pieces, whole);
    EXPECT_NEAR(static_cast<double>(whole.size()), 300 * 48000.0 / 44100, 2.0);
}

// Writes `file` to a temporary path and loads it; the file is gone after.
std::optional<std::vector<std::uint8_t>> LoadBytes(const Bytes& file, std::string& error) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("kdsp_wav_test_" + std::to_string(::getpid()) + ".wav");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
    }
    auto samples = LoadWavForAnalyser(path.string(), error);
    std::filesystem::remove(path);
    return samples;
}

TEST(WavFile, LoadsAFile) {
    std::string error;
    const auto samples = LoadBytes(Wav(1, 1, 48000, 8, Bytes(480, 200)), error);
    ASSERT_TRUE(samples) << error;
    EXPECT_EQ(samples->size(), 480u);

    const std::string missing = "/nonexistent/kdsp.wav";
    EXPECT_FALSE(LoadWavForAnalyser(missing, error));
    EXPECT_EQ(error, "cannot open " + missing);
}

// The slowest rate expands six times; a file just past the limit is refused
// before anything is converted.
TEST(WavFile, RefusesSoundLongerThanTheAnalyserTakes) {
    std::string error;
    EXPECT_FALSE(LoadBytes(Wav(1, 1, 8000, 8, Bytes(MaxAnalyserSamples / 6 + 8, 128)), error));
    EXPECT_EQ(error, "longer than the 10 minutes the analyser takes");
}

} // namespace
} // namespace kdsp::audio
