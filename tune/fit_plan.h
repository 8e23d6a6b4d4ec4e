#pragma once

#include "measure/frequency_response.h"
#include "tune/eq_fit.h"
#include "tune/eq_slots.h"
#include "tune/target.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kdsp::tune {

// A house curve (FlatTarget for flat) as a target response from 10 Hz to
// 24 kHz, 48 points per octave.
measure::FrequencyResponse HouseTarget(const HouseCurve& curve);

// Which bands of an equaliser a fit may set (numbers from 1), the bands it
// leaves as they are, and every band that does something as the store
// holds it: the bands a measurement through the box was taken with.
struct BandChoice {
    std::vector<int> free;
    std::vector<BoxBand> kept;
    std::vector<BoxBand> inPlace;
};

enum class FreeBands {
    Bypassed, // the bands a user set are kept; bypassed and 0 dB ones are free
    All,      // every band may be set, or bypassed when not needed
};

// The first `maxCount` bands of `eq` that `which` frees (0: no limit), as
// `value` reads them from the store.
BandChoice ChooseBands(const EqSlots& eq, const std::function<std::int32_t(Tag)>& value,
                       FreeBands which, int maxCount = 0);

// A fit of the free bands of `choice`, ready to show and to write.
struct FitPlan {
    FitResult fit;
    // The writes that set each free band to its fitted value, band by band.
    std::vector<SlotWrite> writes;
    // On `hz`: what a measurement with every band in place (the kept and
    // the fitted) reads, smoothed as the fit sees it, and the target at
    // its level.
    std::vector<double> hz;
    std::vector<double> predictedDb;
    std::vector<double> targetDb;
};

// Fits the free bands of `choice` so `measured`, taken through the bands
// `choice` has in place, comes to `target`. An empty choice fits nothing
// and writes nothing.
FitPlan PlanFit(const measure::FrequencyResponse& measured,
                const measure::FrequencyResponse& target, const EqSlots& eq,
                const BandChoice& choice, const FitLimits& limits);

} // namespace kdsp::tune
