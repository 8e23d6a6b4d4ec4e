#pragma once

#include "dsp/band_response.h"
#include "dsp/filter_design.h"

#include <span>
#include <vector>

namespace kdsp::tune {

// One equaliser band in physical terms; `q` is a shelf's slope for the
// shelf types.
struct BandValues {
    dsp::BandTypeCode type = dsp::BypassedBand;
    double hz = 1000.0;
    double q = 1.0;
    double gainDb = 0.0;
};

// What BandResponses::changeDb needs of a band where it was evaluated: its
// sections and, at each point, the reciprocals of their |H|^2 numerators
// and denominators (section-major).
struct BandPowers {
    dsp::BiquadCascade cascade;
    std::vector<double> inverseNumerators;
    std::vector<double> inverseDenominators;
};

// The box's real filter of a band (the signal chain's biquads at 48 kHz,
// not the drawn curve), evaluated many times on one set of frequencies.
class BandResponses {
public:
    explicit BandResponses(std::span<const double> hz);

    std::size_t size() const { return cosW_.size(); }

    // Adds the band's gain in dB at each frequency to `db` (size() values).
    void addDb(const BandValues& band, std::span<double> db) const;

    // What changeDb needs of `band`.
    void powers(const BandValues& band, BandPowers& out) const;

    // What the band `at` describes changes by in dB at each frequency, to
    // first order in its coefficients, when it becomes `moved` (of the same
    // type; otherwise the whole difference): how an optimiser's small
    // steps change it, without the logarithm a point that evaluating
    // `moved` costs.
    void changeDb(const BandPowers& at, const BandValues& moved, std::span<double> out) const;

private:
    void addCascadeDb(const dsp::BiquadCascade& cascade, std::span<double> db) const;

    std::vector<double> cosW_;
    std::vector<double> cos2W_;
};

} // namespace kdsp::tune
