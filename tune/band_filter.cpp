#include "tune/band_filter.h"

#include "dsp/filter_design.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kdsp::tune {

BandResponses::BandResponses(std::span<const double> hz) {
    cosW_.reserve(hz.size());
    cos2W_.reserve(hz.size());
    for (double f : hz) {
        const double w = 2.0 * std::numbers::pi * f / dsp::BoxSampleRate;
        cosW_.push_back(std::cos(w));
        cos2W_.push_back(std::cos(2.0 * w));
    }
}

void BandResponses::addDb(const BandValues& band, std::span<double> db) const {
    dsp::BiquadCascade cascade;
    if (!dsp::BandBiquads(cascade, band.type, band.hz, band.q, band.gainDb))
        return;
    // |H|^2 of a biquad at w, from the coefficients: the trigonometry is
    // the same for every band, so it is done once per frequency.
    for (int s = 0; s < cascade.count; ++s) {
        const dsp::BiquadCoefficients& c = cascade.sections[static_cast<std::size_t>(s)];
        const double nb = c.b0 * c.b0 + c.b1 * c.b1 + c.b2 * c.b2;
        const double n1 = 2.0 * (c.b0 * c.b1 + c.b1 * c.b2);
        const double n2 = 2.0 * c.b0 * c.b2;
        const double da = 1.0 + c.a1 * c.a1 + c.a2 * c.a2;
        const double d1 = 2.0 * (c.a1 + c.a1 * c.a2);
        const double d2 = 2.0 * c.a2;
        const std::size_t n = std::min(db.size(), cosW_.size());
        for (std::size_t i = 0; i < n; ++i) {
            const double num = nb + n1 * cosW_[i] + n2 * cos2W_[i];
            const double den = da + d1 * cosW_[i] + d2 * cos2W_[i];
            db[i] += 10.0 * std::log10(std::max(num, 1e-40) / std::max(den, 1e-40));
        }
    }
}

} // namespace kdsp::tune
