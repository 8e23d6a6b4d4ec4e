#include "audio/pcm_converter.h"

#include "audio/sinc_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kdsp::audio {

namespace {

// The pass band ends at this share of the lower rate, 84 % of its Nyquist
// frequency; the filter's slope fills the rest. 32 zero crossings a side
// make that slope about a sixth of the cut-off wide, so the filter stops
// sound before the Nyquist frequency.
constexpr double CutoffShare = 0.42;
constexpr int ZeroCrossings = 32;

int BytesPerSample(SampleFormat format) {
    switch (format) {
    case SampleFormat::UInt8:
        return 1;
    case SampleFormat::Int16:
        return 2;
    case SampleFormat::Int24:
        return 3;
    case SampleFormat::Int32:
    case SampleFormat::Float32:
        return 4;
    }
    return 1;
}

double SampleValue(SampleFormat format, const std::uint8_t* p) {
    switch (format) {
    case SampleFormat::UInt8:
        return (p[0] - 128) / 128.0;
    case SampleFormat::Int16:
        return static_cast<std::int16_t>(p[0] | (p[1] << 8)) / 32768.0;
    case SampleFormat::Int24: {
        // Sign-extend from the top byte.
        const std::int32_t value =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                      static_cast<std::uint32_t>(p[1]) << 16 |
                                      static_cast<std::uint32_t>(p[2]) << 24) /
            256;
        return value / 8388608.0;
    }
    case SampleFormat::Int32: {
        const std::uint32_t bits =
            static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        return static_cast<std::int32_t>(bits) / 2147483648.0;
    }
    case SampleFormat::Float32: {
        const std::uint32_t bits =
            static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? std::clamp(static_cast<double>(value), -1.0, 1.0) : 0.0;
    }
    }
    return 0.0;
}

} // namespace

int PcmLayout::bytesPerFrame() const {
    return BytesPerSample(format) * std::max(channels, 1);
}

std::uint8_t ToUnsigned8(double sample) {
    const double scaled = std::nearbyint(sample * 128.0) + 128.0;
    return static_cast<std::uint8_t>(std::clamp(scaled, 0.0, 255.0));
}

PcmConverter::PcmConverter(PcmLayout from, int targetRate) : from_(from) {
    from_.channels = std::max(from_.channels, 1);
    from_.rate = std::max(from_.rate, 1);
    targetRate = std::max(targetRate, 1);
    step_ = static_cast<double>(from_.rate) / targetRate;
    if (from_.rate != targetRate) {
        // Pass what lies below both Nyquist frequencies, with room for the
        // filter's slope before the lower one.
        const double cutoff = CutoffShare * std::min(from_.rate, targetRate) / from_.rate;
        kernel_ = std::make_shared<const SincKernel>(cutoff, ZeroCrossings);
    }
}

double PcmConverter::frameValue(const std::uint8_t* frame) const {
    const int size = BytesPerSample(from_.format);
    double sum = 0.0;
    for (int c = 0; c < from_.channels; ++c)
        sum += SampleValue(from_.format, frame + c * size);
    return sum / from_.channels;
}

void PcmConverter::take(double value, std::vector<std::uint8_t>& out) {
    if (!kernel_) {
        out.push_back(ToUnsigned8(value));
        return;
    }
    history_.push_back(value);
    ++received_;
    const int width = kernel_->halfWidth();
    // Output sample j stands for input time j * step - width, so that it
    // can be made as soon as the frame at j * step is in: the stream keeps
    // its length and is delayed by the filter's half width.
    for (;;) {
        const double due = static_cast<double>(produced_) * step_;
        if (static_cast<std::int64_t>(std::floor(due)) >= received_)
            break;
        out.push_back(ToUnsigned8(interpolate(due - width)));
        ++produced_;
    }
    // Frames that no later output sample reaches.
    const auto oldest =
        static_cast<std::int64_t>(std::floor(static_cast<double>(produced_) * step_)) - 2 * width;
    if (oldest - historyStart_ > 4096) {
        history_.erase(history_.begin(),
                       history_.begin() + static_cast<std::ptrdiff_t>(oldest - historyStart_));
        historyStart_ = oldest;
    }
}

double PcmConverter::interpolate(double time) const {
    const int width = kernel_->halfWidth();
    const auto centre = static_cast<std::int64_t>(std::floor(time));
    double sum = 0.0;
    for (std::int64_t n = std::max(centre - width + 1, historyStart_); n <= centre + width; ++n)
        sum += history_[static_cast<std::size_t>(n - historyStart_)] *
               kernel_->value(time - static_cast<double>(n));
    return sum;
}

void PcmConverter::convert(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out) {
    const auto frameBytes = static_cast<std::size_t>(from_.bytesPerFrame());

    // Finish a frame cut by the previous piece first.
    if (!partial_.empty()) {
        const std::size_t missing = frameBytes - partial_.size();
        const std::size_t now = std::min(missing, bytes.size());
        partial_.insert(partial_.end(), bytes.begin(),
                        bytes.begin() + static_cast<std::ptrdiff_t>(now));
        bytes = bytes.subspan(now);
        if (partial_.size() < frameBytes)
            return;
        take(frameValue(partial_.data()), out);
        partial_.clear();
    }
    while (bytes.size() >= frameBytes) {
        take(frameValue(bytes.data()), out);
        bytes = bytes.subspan(frameBytes);
    }
    partial_.assign(bytes.begin(), bytes.end());
}

} // namespace kdsp::audio
