/*
 * Designs the biquad sections that realise bands and crossover filters at a given sample rate, and
 * evaluates their frequency response. Every section is normalised so that a0 is 1. A crossover
 * kind becomes each section of its composition repeated weight times, held in a cascade of fixed
 * capacity. A cascade's response is the product of its sections' transfer functions on the unit
 * circle, and gains in dB are floored at MinimumGainDb.
 */
#include "dsp/filter_design.h"

#include "dsp/crossover.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kdsp::dsp {

namespace {

double DesignHz(double hz, double sampleRate) {
    // Holds the design frequency between 1 Hz and just under Nyquist: 30000 Hz at a 48000 Hz rate
    // is designed at 23952 Hz, which keeps tan(w0 / 2) finite.
    return std::clamp(hz, 1.0, 0.499 * sampleRate);
}

double Omega(double hz, double sampleRate) {
    return 2.0 * std::numbers::pi * DesignHz(hz, sampleRate) / sampleRate;
}

BiquadCoefficients Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    // Every coefficient is divided by a0, so a0 is 1 and drops out of the struct; BiquadResponse
    // relies on this.
    return BiquadCoefficients{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

void AppendTerm(BiquadCascade& cascade, const CrossoverTerm& term, bool lowPass, double hz,
                double sampleRate) {
    // Flat sections add nothing, so kind 0 leaves the cascade empty, with a response of 1, that is
    // 0 dB.
    if (term.section.kind == SectionKind::Flat)
        return;
    const BiquadCoefficients section = SectionBiquad(term.section, lowPass, hz, sampleRate);
    // A weight of 2 appends the same section twice, cascading it.
    for (int i = 0; i < term.weight; ++i)
        cascade.append(section);
}

} // namespace

void BiquadCascade::append(const BiquadCoefficients& section) {
    // Once Capacity sections are held, further sections are not added.
    if (count < Capacity)
        sections[static_cast<std::size_t>(count++)] = section;
}

BiquadCoefficients PeakingBiquad(double hz, double q, double gainDb, double sampleRate) {
    const double w0 = Omega(hz, sampleRate);
    // A is 10^(gain / 40), the square root of the linear gain: +6 dB gives about 1.41, and the
    // gain at the centre frequency reaches A^2, about 2.
    const double a = std::pow(10.0, gainDb / 40.0);
    // Q is held at 1e-3 or more, so alpha never divides by zero or turns negative.
    const double alpha = std::sin(w0) / (2.0 * std::max(q, 1e-3));
    const double c = std::cos(w0);
    return Normalised(1.0 + alpha * a, -2.0 * c, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * c,
                      1.0 - alpha / a);
}

BiquadCoefficients ShelfBiquad(bool high, double hz, double slope, double gainDb,
                               double sampleRate) {
    const double w0 = Omega(hz, sampleRate);
    const double c = std::cos(w0);
    // The slope is held within 1e-3..4 before it enters 1/s - 1.
    const double s = std::clamp(slope, 1e-3, 4.0);
    const double a = std::pow(10.0, gainDb / 40.0);
    // A steep slope with a large gain drives the root's argument below zero
    // (the cookbook's limit); its magnitude keeps the design finite, as the
    // drawn curve does.
    const double alpha =
        std::sin(w0) / 2.0 * std::sqrt(std::fabs((a + 1.0 / a) * (1.0 / s - 1.0) + 2.0));
    const double beta = 2.0 * std::sqrt(a) * alpha;
    if (high) {
        return Normalised(a * ((a + 1) + (a - 1) * c + beta), -2.0 * a * ((a - 1) + (a + 1) * c),
                          a * ((a + 1) + (a - 1) * c - beta), (a + 1) - (a - 1) * c + beta,
                          2.0 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - beta);
    }
    return Normalised(a * ((a + 1) - (a - 1) * c + beta), 2.0 * a * ((a - 1) - (a + 1) * c),
                      a * ((a + 1) - (a - 1) * c - beta), (a + 1) + (a - 1) * c + beta,
                      -2.0 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - beta);
}

BiquadCoefficients FirstOrderBiquad(bool lowPass, double hz, double sampleRate) {
    // Bilinear first-order design: at a quarter of the sample rate k = tan(pi / 4) = 1, so a1 = 0
    // and the low-pass becomes 0.5 + 0.5 z^-1.
    const double k = std::tan(Omega(hz, sampleRate) / 2.0);
    const double a1 = (k - 1.0) / (k + 1.0);
    if (lowPass)
        return BiquadCoefficients{k / (k + 1.0), k / (k + 1.0), 0.0, a1, 0.0};
    return BiquadCoefficients{1.0 / (k + 1.0), -1.0 / (k + 1.0), 0.0, a1, 0.0};
}

BiquadCoefficients SecondOrderBiquad(bool lowPass, double hz, double q, double sampleRate) {
    const double w0 = Omega(hz, sampleRate);
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * std::max(q, 1e-3));
    // The numerators are (1 - c) / 2 times (1, 2, 1) for low-pass and (1 + c) / 2 times (1, -2, 1)
    // for high-pass, each giving unity gain in its passband.
    const double b0 = lowPass ? (1.0 - c) / 2.0 : (1.0 + c) / 2.0;
    const double b1 = lowPass ? 1.0 - c : -(1.0 + c);
    return Normalised(b0, b1, b0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

BiquadCoefficients SectionBiquad(const CrossoverSection& section, bool lowPass, double hz,
                                 double sampleRate) {
    switch (section.kind) {
    case SectionKind::Flat:
        return BiquadCoefficients{};
    case SectionKind::First:
        return FirstOrderBiquad(lowPass, hz, sampleRate);
    case SectionKind::Q577:
    case SectionKind::Q707:
    case SectionKind::Pair:
        // The three second-order kinds share one design and differ only in the Q that
        // SectionQuality gives them.
        break;
    }
    return SecondOrderBiquad(lowPass, hz, SectionQuality(section), sampleRate);
}

bool CrossoverBiquads(BiquadCascade& cascade, int kind, bool lowPass, double hz,
                      double sampleRate) {
    const CrossoverComposition* composition = CrossoverCompositionOf(kind);
    if (composition == nullptr)
        return false;
    // The cascade is built in a local and copied out only on success, so a bad kind leaves the
    // caller's cascade untouched.
    BiquadCascade made;
    AppendTerm(made, composition->first, lowPass, hz, sampleRate);
    AppendTerm(made, composition->second, lowPass, hz, sampleRate);
    cascade = made;
    return true;
}

bool BandBiquads(BiquadCascade& cascade, BandTypeCode type, double hz, double q, double gainDb,
                 double sampleRate) {
    const int code = type & 0xFF;
    // Codes from 100 up are crossovers of kind code mod 20, low-pass from 200: 206 is low-pass
    // kind 6.
    if (code >= HighPassBand)
        return CrossoverBiquads(cascade, code % 20, code >= LowPassBand, hz, sampleRate);
    BiquadCascade made;
    switch (code) {
    case PeakingBand:
        made.append(PeakingBiquad(hz, q, gainDb, sampleRate));
        break;
    case LowShelfBand:
    case HighShelfBand:
        made.append(ShelfBiquad(code == HighShelfBand, hz, q, gainDb, sampleRate));
        break;
    // Codes 0 and 4..99 leave the cascade empty, a flat 0 dB response.
    default:
        break;
    }
    cascade = made;
    return true;
}

std::complex<double> BiquadResponse(const BiquadCoefficients& f, double hz, double sampleRate) {
    // On the unit circle z^-1 is e^(-jw), so H = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2
    // z^-2).
    const double w = 2.0 * std::numbers::pi * hz / sampleRate;
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    return (f.b0 + f.b1 * z1 + f.b2 * z2) / (1.0 + f.a1 * z1 + f.a2 * z2);
}

std::complex<double> CascadeResponse(const BiquadCascade& cascade, double hz, double sampleRate) {
    // Starting from 1, an empty cascade has unity gain.
    std::complex<double> h = 1.0;
    for (int i = 0; i < cascade.count; ++i)
        h *= BiquadResponse(cascade.sections[static_cast<std::size_t>(i)], hz, sampleRate);
    return h;
}

double GainDb(std::complex<double> response) {
    const double magnitude = std::abs(response);
    // A zero or NaN magnitude fails this test and gives MinimumGainDb instead of minus infinity or
    // NaN.
    if (!(magnitude > 0.0))
        return MinimumGainDb;
    return std::max(20.0 * std::log10(magnitude), MinimumGainDb);
}

double BiquadGainDb(const BiquadCoefficients& section, double hz, double sampleRate) {
    return GainDb(BiquadResponse(section, hz, sampleRate));
}

double CascadeGainDb(const BiquadCascade& cascade, double hz, double sampleRate) {
    return GainDb(CascadeResponse(cascade, hz, sampleRate));
}

double BandGainDb(BandTypeCode type, double hz, double q, double gainDb, double atHz,
                  double sampleRate) {
    BiquadCascade cascade;
    if (!BandBiquads(cascade, type, hz, q, gainDb, sampleRate))
        return 0.0;
    return CascadeGainDb(cascade, atHz, sampleRate);
}

double CrossoverGainDb(int kind, bool lowPass, double hz, double atHz, double sampleRate) {
    BiquadCascade cascade;
    if (!CrossoverBiquads(cascade, kind, lowPass, hz, sampleRate))
        return 0.0;
    return CascadeGainDb(cascade, atHz, sampleRate);
}

} // namespace kdsp::dsp
