#pragma once

#include "measure/frequency_response.h"
#include "measure/smoothing.h"
#include "tune/band_filter.h"
#include "tune/box_steps.h"

#include <span>
#include <vector>

namespace kdsp::tune {

// A band as the box holds it: indices into its scales. `q` is the index of
// the Q slot the band's type reads (the shelf Q slot for the shelf types).
struct BoxBand {
    dsp::BandTypeCode type = dsp::BypassedBand;
    int frequency = 0;
    int gain = FlatGainIndex;
    int q = 16;

    friend bool operator==(const BoxBand&, const BoxBand&) = default;
};

BandValues ValuesOf(const BoxBand& band);

// What a fit may do, in the user's terms.
struct FitLimits {
    double lowHz = 40.0; // the range the error is measured over
    double highHz = 16000.0;
    double maxBoostDb = 3.0; // per band
    double maxCutDb = 12.0;  // per band, a positive number
    double minQ = 0.4;       // of the peaking bands; shelves keep their own range
    double maxQ = 10.0;
    bool shelves = true; // whether the fit may use low and high shelves
};

// The smoothing the fit sees a measurement through, and a re-measure is
// judged at.
inline constexpr measure::Smoothing FitSmoothing{measure::Smoothing::Kind::Octave, 6};

// A measured point this far below the response averaged over an octave
// around it lies in a room null, with its neighbours down to half that
// depth: boosting there only wastes headroom, so the fit does not try to
// fill it and counts any boost it adds there as error.
inline constexpr double NullDepthDb = 6.0;

// The fit's task on its own log grid (48 points per octave over the range).
struct FitProblem {
    std::vector<double> hz;
    // What the bands being fitted should add at each point: the target less
    // the measurement and the bands kept, level-aligned over the range.
    std::vector<double> wantDb;
    std::vector<double> weight; // 0 in a room null, otherwise 1
    std::vector<bool> inNull;
    // The smoothed measurement with the bands kept, as the fit sees it.
    std::vector<double> startDb;
    // The measurement with the bands kept, unsmoothed: a measurement made
    // again smooths the bands together with the room, and a band narrower
    // than the smoothing or set on the room's ripple reads differently
    // there than its own curve added to the smoothed room.
    std::vector<double> unsmoothedDb;
    // The target at the measurement's level. It is `startDb` plus `wantDb`
    // except where more was wanted than one band may boost.
    std::vector<double> targetDb;
};

// The error at point `i` when the bands add `eqDb` there: what was wanted
// less what is added, weighted, or in a null the boost added.
inline double PointError(const FitProblem& problem, std::size_t i, double eqDb) {
    if (problem.inNull[i])
        return eqDb > 0.0 ? eqDb : 0.0;
    return problem.weight[i] * (eqDb - problem.wantDb[i]);
}

// The problem of bringing `measured`, smoothed to 1/6 octave, to `target`
// while the bands `kept` stay as they are. `measuredWith` are the bands the
// equaliser held when the measurement was taken through it: the measurement
// holds their response, which comes out of it before the kept and the
// fitted bands go in (empty for a room measured without them). The
// target's level follows the measurement's: only the shape matters.
FitProblem MakeFitProblem(const measure::FrequencyResponse& measured,
                          const measure::FrequencyResponse& target, std::span<const BoxBand> kept,
                          const FitLimits& limits, std::span<const BoxBand> measuredWith = {});

struct FitResult {
    // `bandCount` bands in the box's steps; those the fit does not need are
    // bypassed.
    std::vector<BoxBand> bands;
    // The same bands before they were brought to the box's steps.
    std::vector<BandValues> continuous;
    double rmsBeforeDb = 0.0; // weighted RMS of the error with no band
    double rmsContinuousDb = 0.0;
    double rmsDb = 0.0;
};

// Fits `bandCount` bands: peaking bands (and shelves when allowed) placed
// at the largest errors first, refined jointly between the steps, moved out
// of that optimum by seeded random hops that keep what lands lower, then
// brought onto the box's frequency list, Q list and gain steps and refined
// again among neighbouring steps; then the largest errors a measurement
// made again would read (the bands smoothed with the room) are evened out
// for a little more RMS. Deterministic.
FitResult FitEq(const FitProblem& problem, int bandCount, const FitLimits& limits);

// RMS in dB of PointError over the points outside nulls.
double ResidualRmsDb(const FitProblem& problem, std::span<const BandValues> bands);

} // namespace kdsp::tune
