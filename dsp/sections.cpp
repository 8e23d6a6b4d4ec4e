/*
 * Designs single-precision biquads for peaking, shelf and crossover sections and turns their
 * magnitude into a dB window. Every section is designed at the one normalised frequency from
 * Design(), so a window's shape depends only on Q, slope, gain or section kind. The real frequency
 * only shifts where PlaceWindow lays that window on the log grid. Each response function builds a
 * fresh window and places it; callers that cache windows use the window functions directly.
 */
#include "dsp/sections.h"

#include "dsp/response_window.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kdsp::dsp {

namespace {

// The band's Q is widened by this factor before design so that the drawn
// bell matches what the box does with the same Q index.
constexpr double PeakingQSpread = 0.35714285714285715; // 1 / 2.8

// Each coefficient is computed in double and rounded once. Lines such as b2 = b0 then copy the
// already rounded value.
float Single(double value) {
    return static_cast<float>(value);
}

void Place(const ResponseWindow& window, double hz, ResponseCurve& curve) {
    PlaceWindow(window, SectionCentreHz(hz), curve);
}

Biquad CrossoverBiquad(const CrossoverSection& section, bool lowPass) {
    const DesignPoint& d = Design();
    const double s = d.s, c = d.c;
    switch (section.kind) {
    case SectionKind::Flat:
        return Biquad{};
    case SectionKind::First: {
        Biquad f;
        // Bilinear first-order section at w0. Its poles are s+c+1 and s-c-1; the low-pass
        // numerator is (s, s) and the high-pass numerator is (1+c, -(1+c)).
        f.a0 = Single(s + c + 1.0);
        f.a1 = Single(s - c - 1.0);
        f.a2 = 0.0f;
        f.b0 = lowPass ? d.s : Single(1.0 + c);
        f.b1 = lowPass ? d.s : Single(-(1.0 + c));
        f.b2 = 0.0f;
        return f;
    }
    case SectionKind::Q577:
    case SectionKind::Q707:
    case SectionKind::Pair:
        break;
    }
    // Cookbook low and high pass with alpha = s / (2Q). For Q707, alpha = s / 1.414.
    const double alpha = s / (2.0 * SectionQuality(section));
    Biquad f;
    f.a0 = Single(1.0 + alpha);
    f.a1 = Single(-2.0 * c);
    f.a2 = Single(1.0 - alpha);
    if (lowPass) {
        f.b0 = Single((1.0 - c) / 2.0);
        f.b1 = Single(1.0 - c);
        f.b2 = f.b0;
    } else {
        f.b0 = Single((1.0 + c) / 2.0);
        f.b1 = Single(-(1.0 + c));
        f.b2 = f.b0;
    }
    return f;
}

} // namespace

double SectionQuality(const CrossoverSection& section) {
    switch (section.kind) {
    case SectionKind::Q577:
        return 1.0 / std::sqrt(3.0);
    case SectionKind::Q707:
        return 1.0 / std::sqrt(2.0);
    case SectionKind::Pair:
        // For n = 4 this gives Q ≈ 1.307 at k = 0 and Q ≈ 0.541 at k = 1.
        return 1.0 /
               (2.0 * std::sin(std::numbers::pi * (section.pairIndex + 0.5) / section.pairOrder));
    case SectionKind::Flat:
    case SectionKind::First:
        break;
    }
    // Flat and First have no Q and return 0.
    return 0.0;
}

double SectionCentreHz(double hz) {
    return std::max(hz, 10.0);
}

void PeakingWindow(ResponseWindow& window, float q, float gain) {
    const DesignPoint& d = Design();
    // The +0.01 keeps qe positive at q = 0, and dividing by the spread multiplies by 2.8. For q =
    // 1, qe ≈ 2.83. For gain 6 dB, a ≈ 1.413.
    const double qe = (static_cast<double>(q) + 0.01) / PeakingQSpread;
    const double a = std::pow(10.0, static_cast<double>(gain) / 40.0);
    const double alpha = d.s / (2.0 * qe);
    Biquad f;
    f.b0 = Single(1.0 + alpha * a);
    f.b1 = Single(-2.0 * d.c);
    f.b2 = Single(1.0 - alpha * a);
    f.a0 = Single(1.0 + alpha / a);
    f.a1 = f.b1;
    f.a2 = Single(1.0 - alpha / a);
    EvaluateWindow(f, WindowSampling::Linear, false, window);
}

void ShelfWindow(ResponseWindow& window, bool high, float slope, float gain) {
    const DesignPoint& d = Design();
    const double c = d.c;
    // The +0.001 keeps 1 / shelfSlope finite at slope 0, and the fabs keeps the square root real
    // for any gain and slope.
    const double shelfSlope = std::min(static_cast<double>(slope), 4.0) + 0.001;
    const double a = std::pow(10.0, static_cast<double>(gain) / 40.0);
    const double alpha =
        d.s / 2.0 * std::sqrt(std::fabs((a + 1.0 / a) * (1.0 / shelfSlope - 1.0) + 2.0));
    const double beta = 2.0 * std::sqrt(a) * alpha;
    Biquad f;
    if (high) {
        f.a0 = Single((a + 1) - (a - 1) * c + beta);
        f.a1 = Single(2.0 * ((a - 1) - (a + 1) * c));
        f.a2 = Single((a + 1) - (a - 1) * c - beta);
        f.b0 = Single(a * ((a + 1) + (a - 1) * c + beta));
        f.b1 = Single(-2.0 * a * ((a - 1) + (a + 1) * c));
        f.b2 = Single(a * ((a + 1) + (a - 1) * c - beta));
    } else {
        f.a0 = Single((a + 1) + (a - 1) * c + beta);
        f.a1 = Single(-2.0 * ((a - 1) + (a + 1) * c));
        f.a2 = Single((a + 1) + (a - 1) * c - beta);
        f.b0 = Single(a * ((a + 1) - (a - 1) * c + beta));
        f.b1 = Single(2.0 * a * ((a - 1) - (a + 1) * c));
        f.b2 = Single(a * ((a + 1) - (a - 1) * c - beta));
    }
    EvaluateWindow(f, WindowSampling::WarpedShelf, false, window);
}

// Only the low-pass variant repeats the previous point where the power reaches zero. Elsewhere
// that point falls back to log10 of the raw quotient.
void CrossoverSectionWindow(ResponseWindow& window, const CrossoverSection& section, bool lowPass) {
    EvaluateWindow(CrossoverBiquad(section, lowPass), WindowSampling::WarpedCrossover, lowPass,
                   window);
}

void PeakingResponse(ResponseCurve& curve, double hz, float q, float gain) {
    ResponseWindow window;
    PeakingWindow(window, q, gain);
    Place(window, hz, curve);
}

void ShelfResponse(ResponseCurve& curve, double hz, bool high, float slope, float gain) {
    ResponseWindow window;
    ShelfWindow(window, high, slope, gain);
    Place(window, hz, curve);
}

void LowPassSectionResponse(ResponseCurve& curve, double hz, const CrossoverSection& section) {
    ResponseWindow window;
    CrossoverSectionWindow(window, section, true);
    Place(window, hz, curve);
}

void HighPassSectionResponse(ResponseCurve& curve, double hz, const CrossoverSection& section) {
    ResponseWindow window;
    CrossoverSectionWindow(window, section, false);
    Place(window, hz, curve);
}

} // namespace kdsp::dsp
