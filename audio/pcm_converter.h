#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kdsp::audio {

enum class SampleFormat { UInt8, Int16, Int24, Int32, Float32 };

// Interleaved little-endian PCM as a file or a device provides it.
struct PcmLayout {
    SampleFormat format = SampleFormat::UInt8;
    int channels = 1;
    int rate = 48000;

    int bytesPerFrame() const;
    friend bool operator==(const PcmLayout&, const PcmLayout&) = default;
};

// The analyser's input: unsigned 8-bit mono at 48 kHz, 128 being silence.
inline constexpr PcmLayout AnalyserLayout{SampleFormat::UInt8, 1, 48000};

class SincKernel;

// Turns a stream of PCM in any layout into the analyser's: the channels
// are averaged and the rate changed by band-limited interpolation, a
// windowed-sinc low-pass below both Nyquist frequencies, so that sound
// above the target's Nyquist frequency is filtered out rather than folded
// back into the spectrum. Equal rates pass unfiltered. It keeps what it
// needs between calls, so the stream may arrive in pieces of any size, even
// cut inside a frame. A rate change keeps the stream's length and delays
// it by the filter's half width (under a millisecond at common rates);
// sound before the first frame counts as silence.
class PcmConverter {
public:
    explicit PcmConverter(PcmLayout from, int targetRate = AnalyserLayout.rate);

    // Appends the converted samples of `bytes` to `out`.
    void convert(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out);

private:
    double frameValue(const std::uint8_t* frame) const;
    void take(double value, std::vector<std::uint8_t>& out);
    double interpolate(double time) const;

    PcmLayout from_;
    double step_ = 1.0;                        // input frames per output sample
    std::shared_ptr<const SincKernel> kernel_; // none when the rates are equal
    std::vector<std::uint8_t> partial_;
    std::vector<double> history_; // input frames from historyStart_ on
    std::int64_t historyStart_ = 0;
    std::int64_t received_ = 0; // input frames so far
    std::int64_t produced_ = 0; // output samples so far
};

// A sample in -1..1 as an unsigned byte, rounded and clipped.
std::uint8_t ToUnsigned8(double sample);

} // namespace kdsp::audio
