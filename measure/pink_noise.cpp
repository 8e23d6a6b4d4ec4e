#include "measure/pink_noise.h"

#include "measure/transform.h"

#include <cmath>
#include <numbers>
#include <random>

namespace kdsp::measure {

std::vector<float> PeriodicPinkNoise(std::size_t length, int rate, double rms, std::uint32_t seed,
                                     double lowHz, double highHz) {
    RealTransform transform(length);
    Bins bins(length / 2 + 1);
    std::mt19937 random(seed);
    const double binHz = static_cast<double>(rate) / static_cast<double>(length);
    double power = 0.0;
    for (std::size_t k = 1; k < length / 2; ++k) {
        const double hz = static_cast<double>(k) * binHz;
        if (hz < lowHz || hz > highHz)
            continue;
        // mt19937's own output, not a distribution: the same noise on
        // every standard library.
        const double phase = 2.0 * std::numbers::pi * static_cast<double>(random()) / 4294967296.0;
        bins[k] = std::polar(1.0 / std::sqrt(hz), phase);
        power += 1.0 / hz;
    }
    if (power == 0.0)
        return std::vector<float>(length, 0.0f);
    // A bin k of magnitude a holds a mean square of 2 a^2 / length^2.
    const double scale = rms * static_cast<double>(length) / std::sqrt(2.0 * power);
    for (auto& bin : bins)
        bin *= scale;
    return transform.inverse(bins);
}

} // namespace kdsp::measure
