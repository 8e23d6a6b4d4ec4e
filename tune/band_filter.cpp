/*
 * Computes the dB response of equaliser bands, built as biquad cascades, on a fixed frequency
 * grid. Each section's power response is a ratio of cosine polynomials, so cos w and cos 2w are
 * worked out once in the constructor. addDb adds a band's exact response. powers caches, per
 * section, the reciprocals of numerator and denominator for a band; changeDb uses them to
 * estimate, to first order, how the response changes when the band moves, and falls back to the
 * exact difference when the shapes differ.
 */
#include "tune/band_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kdsp::tune {

namespace {

// d (10 log10 x) = PowerDbPerNeper dx / x.
constexpr double PowerDbPerNeper = 10.0 / std::numbers::ln10;

// |H|^2 of a biquad at w is (nb + n1 cos w + n2 cos 2w) / (da + d1 cos w +
// d2 cos 2w): the trigonometry is the same for every band, so it is done
// once per frequency.
struct PowerPolynomials {
    // Coefficients of 1, cos w and cos 2w in the numerator (n) and denominator (d) power
    // polynomials.
    double nb, n1, n2, da, d1, d2;
};

// Expanding |b0 + b1 e^-jw + b2 e^-2jw|^2 gives these terms; the denominator takes a0 as 1, hence
// its leading 1.
PowerPolynomials polynomialsOf(const dsp::BiquadCoefficients& c) {
    return {c.b0 * c.b0 + c.b1 * c.b1 + c.b2 * c.b2,
            2.0 * (c.b0 * c.b1 + c.b1 * c.b2),
            2.0 * c.b0 * c.b2,
            1.0 + c.a1 * c.a1 + c.a2 * c.a2,
            2.0 * (c.a1 + c.a1 * c.a2),
            2.0 * c.a2};
}

bool cascadeOf(const BandValues& band, dsp::BiquadCascade& cascade) {
    return dsp::BandBiquads(cascade, band.type, band.hz, band.q, band.gainDb);
}

} // namespace

BandResponses::BandResponses(std::span<const double> hz) {
    cosW_.reserve(hz.size());
    cos2W_.reserve(hz.size());
    for (double f : hz) {
        // Radians per sample at the box's rate, so the responses are those of the box's filters.
        const double w = 2.0 * std::numbers::pi * f / dsp::BoxSampleRate;
        cosW_.push_back(std::cos(w));
        cos2W_.push_back(std::cos(2.0 * w));
    }
}

void BandResponses::addDb(const BandValues& band, std::span<double> db) const {
    dsp::BiquadCascade cascade;
    if (cascadeOf(band, cascade))
        addCascadeDb(cascade, db);
}

void BandResponses::addCascadeDb(const dsp::BiquadCascade& cascade, std::span<double> db) const {
    const std::size_t n = std::min(db.size(), cosW_.size());
    for (int s = 0; s < cascade.count; ++s) {
        const PowerPolynomials p = polynomialsOf(cascade.sections[static_cast<std::size_t>(s)]);
        for (std::size_t i = 0; i < n; ++i) {
            const double num = p.nb + p.n1 * cosW_[i] + p.n2 * cos2W_[i];
            const double den = p.da + p.d1 * cosW_[i] + p.d2 * cos2W_[i];
            // The floor of 1e-40 keeps log10 finite where a section's power reaches zero.
            db[i] += 10.0 * std::log10(std::max(num, 1e-40) / std::max(den, 1e-40));
        }
    }
}

void BandResponses::powers(const BandValues& band, BandPowers& out) const {
    // A band that yields no cascade is stored as an empty cascade, and the buffers below are sized
    // to it.
    if (!cascadeOf(band, out.cascade))
        out.cascade = dsp::BiquadCascade{};
    const std::size_t n = cosW_.size();
    // Laid out by section: entry section * n + i is frequency i of that section.
    out.inverseNumerators.resize(static_cast<std::size_t>(out.cascade.count) * n);
    out.inverseDenominators.resize(out.inverseNumerators.size());
    for (int s = 0; s < out.cascade.count; ++s) {
        const auto section = static_cast<std::size_t>(s);
        const PowerPolynomials p = polynomialsOf(out.cascade.sections[section]);
        for (std::size_t i = 0; i < n; ++i) {
            const double num = p.nb + p.n1 * cosW_[i] + p.n2 * cos2W_[i];
            const double den = p.da + p.d1 * cosW_[i] + p.d2 * cos2W_[i];
            out.inverseNumerators[section * n + i] = 1.0 / std::max(num, 1e-40);
            out.inverseDenominators[section * n + i] = 1.0 / std::max(den, 1e-40);
        }
    }
}

void BandResponses::changeDb(const BandPowers& at, const BandValues& moved,
                             std::span<double> out) const {
    const std::size_t n = std::min(out.size(), cosW_.size());
    std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n), 0.0);
    dsp::BiquadCascade cascade;
    if (!cascadeOf(moved, cascade))
        cascade = dsp::BiquadCascade{};
    // The linear step needs cached reciprocals for the same section count and the same grid
    // length; otherwise both responses are computed in full and subtracted.
    if (cascade.count != at.cascade.count ||
        at.inverseNumerators.size() != static_cast<std::size_t>(at.cascade.count) * n) {
        // Another shape altogether: the difference itself.
        std::vector<double> was(n, 0.0);
        addCascadeDb(cascade, out);
        addCascadeDb(at.cascade, was);
        for (std::size_t i = 0; i < n; ++i)
            out[i] -= was[i];
        return;
    }
    // d ln(num / den) = d num / num - d den / den, and the polynomials are
    // linear in what changes.
    for (int s = 0; s < cascade.count; ++s) {
        const auto section = static_cast<std::size_t>(s);
        const PowerPolynomials to = polynomialsOf(cascade.sections[section]);
        const PowerPolynomials from = polynomialsOf(at.cascade.sections[section]);
        const PowerPolynomials d{to.nb - from.nb, to.n1 - from.n1, to.n2 - from.n2,
                                 to.da - from.da, to.d1 - from.d1, to.d2 - from.d2};
        const double* inverseNum = &at.inverseNumerators[section * n];
        const double* inverseDen = &at.inverseDenominators[section * n];
        for (std::size_t i = 0; i < n; ++i) {
            const double dNum = d.nb + d.n1 * cosW_[i] + d.n2 * cos2W_[i];
            const double dDen = d.da + d.d1 * cosW_[i] + d.d2 * cos2W_[i];
            // ln(num / den) moves by dNum / num − dDen / den, times 10 / ln 10 for dB. For a
            // numerator 1% larger this gives 0.0434 dB against an exact 0.0432, so the estimate
            // holds best for small moves.
            out[i] += PowerDbPerNeper * (dNum * inverseNum[i] - dDen * inverseDen[i]);
        }
    }
}

} // namespace kdsp::tune
