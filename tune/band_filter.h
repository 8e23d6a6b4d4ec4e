#pragma once

#include "dsp/band_response.h"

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

// The box's real filter of a band (the signal chain's biquads at 48 kHz,
// not the drawn curve), evaluated many times on one set of frequencies.
class BandResponses {
public:
    explicit BandResponses(std::span<const double> hz);

    std::size_t size() const { return cosW_.size(); }

    // Adds the band's gain in dB at each frequency to `db` (size() values).
    void addDb(const BandValues& band, std::span<double> db) const;

private:
    std::vector<double> cosW_;
    std::vector<double> cos2W_;
};

} // namespace kdsp::tune
