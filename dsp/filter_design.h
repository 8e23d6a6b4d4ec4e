#pragma once

#include "dsp/band_response.h"
#include "dsp/crossover.h"
#include "dsp/sections.h"

#include <array>
#include <complex>

namespace kdsp::dsp {

// The box runs at one rate; everything below designs for it unless told.
inline constexpr double BoxSampleRate = 48000.0;

// One second-order section with a0 divided out:
// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
// A first-order section has b2 = a2 = 0.
struct BiquadCoefficients {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double a1 = 0.0, a2 = 0.0;

    friend bool operator==(const BiquadCoefficients&, const BiquadCoefficients&) = default;
};

// The sections of one band or crossover filter, applied in order. The
// largest composition (36 dB Link-Riley) has four.
struct BiquadCascade {
    static constexpr int Capacity = 4;
    std::array<BiquadCoefficients, Capacity> sections{};
    int count = 0; // 0: flat

    void append(const BiquadCoefficients& section);

    friend bool operator==(const BiquadCascade&, const BiquadCascade&) = default;
};

// Audio EQ Cookbook designs at the filter's own frequency `hz`. A frequency
// outside 1 Hz .. 0.499 x rate is moved to the nearest end so that every
// design stays stable. Gains are in dB.
BiquadCoefficients PeakingBiquad(double hz, double q, double gainDb,
                                 double sampleRate = BoxSampleRate);
// `slope` is the cookbook's shelf slope S; above 4 counts as 4.
BiquadCoefficients ShelfBiquad(bool high, double hz, double slope, double gainDb,
                               double sampleRate = BoxSampleRate);
// First-order high or low pass by the bilinear transform, corner pre-warped.
BiquadCoefficients FirstOrderBiquad(bool lowPass, double hz, double sampleRate = BoxSampleRate);
// Second-order high or low pass of quality `q`.
BiquadCoefficients SecondOrderBiquad(bool lowPass, double hz, double q,
                                     double sampleRate = BoxSampleRate);
// One crossover section (sections.h) at corner `hz`; Flat is the identity.
BiquadCoefficients SectionBiquad(const CrossoverSection& section, bool lowPass, double hz,
                                 double sampleRate = BoxSampleRate);

// The real filter of crossover kind `kind` (0..12): its sections, each
// repeated by its weight. False, with `cascade` untouched, for another kind.
bool CrossoverBiquads(BiquadCascade& cascade, int kind, bool lowPass, double hz,
                      double sampleRate = BoxSampleRate);

// The real filter of one band as the graph codes it (band_response.h):
// `q` is the Q of a peaking band or the slope of a shelf, `gainDb` its gain;
// bypassed and unused codes are flat. Unlike the drawn curve the frequency is
// not snapped and Q is not remapped. False, with `cascade` untouched, for a
// crossover of an unknown kind.
bool BandBiquads(BiquadCascade& cascade, BandTypeCode type, double hz, double q, double gainDb,
                 double sampleRate = BoxSampleRate);

// Complex response at `hz`.
std::complex<double> BiquadResponse(const BiquadCoefficients& section, double hz,
                                    double sampleRate = BoxSampleRate);
std::complex<double> CascadeResponse(const BiquadCascade& cascade, double hz,
                                     double sampleRate = BoxSampleRate);

// Magnitude in dB at `hz`; a zero of the response gives MinimumGainDb.
inline constexpr double MinimumGainDb = -400.0;
double GainDb(std::complex<double> response);
double BiquadGainDb(const BiquadCoefficients& section, double hz,
                    double sampleRate = BoxSampleRate);
double CascadeGainDb(const BiquadCascade& cascade, double hz, double sampleRate = BoxSampleRate);

// True gain in dB at `atHz` of one band or one crossover filter; 0 dB for
// an unknown crossover kind.
double BandGainDb(BandTypeCode type, double hz, double q, double gainDb, double atHz,
                  double sampleRate = BoxSampleRate);
double CrossoverGainDb(int kind, bool lowPass, double hz, double atHz,
                       double sampleRate = BoxSampleRate);

} // namespace kdsp::dsp
