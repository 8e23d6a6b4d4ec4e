#include "tune/fit_plan.h"

#include "measure/log_grid.h"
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
        const bool full = maxCount > 0 && static_cast<int>(choice.free.size()) >= maxCount;
        const bool mayFree = which == FreeBands::All || band.type == dsp::BypassedBand;
        if (mayFree && !full)
            choice.free.push_back(b);
        else if (band.type != dsp::BypassedBand)
            choice.kept.push_back(band);
    }
    return choice;
}

FitPlan PlanFit(const measure::FrequencyResponse& measured,
                const measure::FrequencyResponse& target, const EqSlots& eq,
                const BandChoice& choice, const FitLimits& limits) {
    FitPlan plan;
    const FitProblem problem = MakeFitProblem(measured, target, choice.kept, limits);
    const int count = static_cast<int>(choice.free.size());
    if (count > 0)
        plan.fit = FitEq(problem, count, limits);
    else
        plan.fit.rmsBeforeDb = plan.fit.rmsDb = plan.fit.rmsContinuousDb =
            ResidualRmsDb(problem, {});
    for (std::size_t i = 0; i < plan.fit.bands.size(); ++i)
        for (const SlotWrite& w : BandWrites(eq, choice.free[i], plan.fit.bands[i]))
            plan.writes.push_back(w);

    plan.hz = problem.hz;
    std::vector<double> added(problem.hz.size(), 0.0);
    const BandResponses responses(problem.hz);
    for (const BoxBand& band : plan.fit.bands)
        responses.addDb(ValuesOf(band), added);
    plan.predictedDb.resize(problem.hz.size());
    for (std::size_t i = 0; i < problem.hz.size(); ++i)
        plan.predictedDb[i] = problem.startDb[i] + added[i];
    plan.targetDb = problem.targetDb;
    return plan;
}

} // namespace kdsp::tune
