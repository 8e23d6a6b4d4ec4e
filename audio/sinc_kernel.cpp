#include "audio/sinc_kernel.h"

#include <cmath>
#include <numbers>

namespace kdsp::audio {

namespace {

// Table points per input sample; linear interpolation between them stays
// some 70 dB below the signal.
constexpr int Resolution = 128;

double Sinc(double x) {
    return x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

// Blackman window over -1..1: its first side lobe lies near -58 dB.
double Blackman(double u) {
    return 0.42 + 0.5 * std::cos(std::numbers::pi * u) + 0.08 * std::cos(2 * std::numbers::pi * u);
}

} // namespace

SincKernel::SincKernel(double cutoff, int zeroCrossings)
    : halfWidth_(static_cast<int>(std::ceil(zeroCrossings / (2.0 * cutoff)))) {
    const int points = halfWidth_ * Resolution + 2;
    table_.resize(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        const double distance = static_cast<double>(i) / Resolution;
        table_[static_cast<std::size_t>(i)] =
            distance >= halfWidth_
                ? 0.0
                : 2.0 * cutoff * Sinc(2.0 * cutoff * distance) * Blackman(distance / halfWidth_);
    }
}

double SincKernel::value(double distance) const {
    const double at = std::abs(distance) * Resolution;
    const auto index = static_cast<std::size_t>(at);
    if (index + 1 >= table_.size())
        return 0.0;
    const double fraction = at - static_cast<double>(index);
    return table_[index] + (table_[index + 1] - table_[index]) * fraction;
}

} // namespace kdsp::audio
