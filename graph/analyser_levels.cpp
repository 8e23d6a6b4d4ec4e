/*
 * Maps bin magnitudes to graph rows on a dB scale with a floor, and computes the analyser's
 * spectrum from unsigned 8-bit captures through a real FFT plan sized once at construction.
 */
#include "graph/analyser_levels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kdsp::graph {

double LevelToY(const GraphScale& scale, bool lowTrigger, double level) {
    const double floor = lowTrigger ? -64.0 : -52.0;
    level = std::min(level, 120.0);
    if (level == 0.0)
        level = 0.001;
    const double db = std::clamp(20.0 * std::log10(level / 128.0), floor, 0.0);
    // For example, with height 200 and floor −52 dB, 0 dB lands on row −1 and the floor on row
    // 198.
    return (scale.height - 2) - (db - floor) / (0.0 - floor) * (scale.height - 1);
}

SpectrumTransform::SpectrumTransform() : plan_(SpectrumSize) {}

void SpectrumTransform::compute(std::span<const std::uint8_t> capture) {
    const std::size_t taken = std::min<std::size_t>(capture.size(), SpectrumHigh + 1);
    for (std::size_t i = 0; i <= SpectrumHigh; ++i)
        input_[i] = i < taken ? capture[i] / 128.0f - 1.0f : 0.0f;
    constexpr std::size_t Half = SpectrumSize / 2;
    // The plan fills only bins 0..1024. The loop below writes 1025..2047 as the conjugates of
    // 1023..1.
    plan_.transform(input_, std::span(output_).first(Half + 1));
    // The bars of the top columns reach a little past bin 1024.
    for (std::size_t k = 1; k < Half; ++k)
        output_[SpectrumSize - k] = dsp::Complex{output_[k].re, -output_[k].im};
    for (std::size_t i = 0; i < 3; ++i) {
        const double cube = static_cast<double>(i * i * i);
        output_[i] = dsp::Scale(output_[i], 0.1 * cube);
    }
}

} // namespace kdsp::graph
