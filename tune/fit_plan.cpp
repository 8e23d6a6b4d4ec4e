#include "tune/fit_plan.h"

#include "measure/log_grid.h"
#include "measure/smoothing.h"
#include "tune/band_filter.h"

#include <cmath>

namespace kdsp::tune {

measure::FrequencyResponse HouseTarget(const HouseCurve& curve) {
    measure::FrequencyResponse target;
    for (double hz = 10.0; hz < 24000.0; hz *= std::exp2(1.0 / 48.0))
        target.hz.push_back(hz);
    target.db = HouseCurveDb(curve, target.hz);
    return target;
}

BandChoice ChooseBands(const EqSlots& eq, const std::function<std::int32_t(Tag)>& value,
                       FreeBands which, int maxCount) {
    BandChoice choice;
    for (int b = 1; b <= eq.bandCount; ++b) {
        const BoxBand band = ReadBand(eq, b, value);
        // A peaking band or shelf at 0 dB passes everything, as a bypassed
        // band does: nobody set it.
        const bool inUse = band.type != dsp::BypassedBand &&
                           !(band.type < dsp::HighPassBand && band.gain == FlatGainIndex);
        if (inUse)
            choice.inPlace.push_back(band);
        const bool full = maxCount > 0 && static_cast<int>(choice.free.size()) >= maxCount;
        const bool mayFree = which == FreeBands::All || !inUse;
        if (mayFree && !full)
            choice.free.push_back(b);
        else if (inUse)
            choice.kept.push_back(band);
    }
    return choice;
}

FitPlan PlanFit(const measure::FrequencyResponse& measured,
                const measure::FrequencyResponse& target, const EqSlots& eq,
                const BandChoice& choice, const FitLimits& limits) {
    FitPlan plan;
    const FitProblem problem =
        MakeFitProblem(measured, target, choice.kept, limits, choice.inPlace);
    const int count = static_cast<int>(choice.free.size());
    if (count > 0)
        plan.fit = FitEq(problem, count, limits);
    else
        plan.fit.rmsBeforeDb = plan.fit.rmsDb = plan.fit.rmsContinuousDb =
            ResidualRmsDb(problem, {});
    for (std::size_t i = 0; i < plan.fit.bands.size(); ++i)
        for (const SlotWrite& w : BandWrites(eq, choice.free[i], plan.fit.bands[i]))
            plan.writes.push_back(w);

    // The bands change the measurement at its own resolution and the sum
    // is smoothed, as a measurement made again would be: a band narrower
    // than the smoothing reads lower and wider there than its own curve.
    measure::FrequencyResponse after = measured;
    after.degrees.clear();
    std::vector<double> added(after.size(), 0.0), taken(after.size(), 0.0);
    const BandResponses responses(after.hz);
    for (const BoxBand& band : choice.kept)
        responses.addDb(ValuesOf(band), added);
    for (const BoxBand& band : plan.fit.bands)
        responses.addDb(ValuesOf(band), added);
    for (const BoxBand& band : choice.inPlace)
        responses.addDb(ValuesOf(band), taken);
    for (std::size_t i = 0; i < after.size(); ++i)
        after.db[i] += added[i] - taken[i];
    plan.hz = problem.hz;
    plan.predictedDb = measure::Interpolate(measure::Smooth(after, FitSmoothing), plan.hz).db;
    plan.targetDb = problem.targetDb;
    return plan;
}

} // namespace kdsp::tune
