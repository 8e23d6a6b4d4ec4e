// How long fitting an equaliser takes: 10 and 20 bands to a room with
// modes, a dip, a bright band and a falling top, and 10 to each shipped
// room (the goal is a second for 10 bands, so a fit can run while the user
// waits for a click's answer).

#include "measure/log_grid.h"
#include "measure/response_text.h"
#include "tune/eq_fit.h"
#include "tune/target.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace kdsp;

measure::FrequencyResponse room() {
    struct Bump {
        double hz, db, octaves;
    };
    const Bump bumps[] = {
        {48, 7, 0.25}, {95, 5, 0.3}, {170, -4, 0.4}, {640, 2.5, 1.0}, {3200, 3, 0.8}};
    measure::FrequencyResponse r;
    r.hz = measure::LogFrequencies(10.0, 24000.0, 96);
    for (double f : r.hz) {
        double db = -10.0 * std::log10(1.0 + std::pow(f / 12000.0, 4.0));
        for (const Bump& b : bumps) {
            const double d = std::log2(f / b.hz) / (b.octaves / 2.0);
            db += b.db * std::exp(-std::log(2.0) * d * d);
        }
        r.db.push_back(db);
    }
    return r;
}

void BM_FitEq(benchmark::State& state) {
    const tune::FitLimits limits;
    measure::FrequencyResponse target;
    target.hz = {10, 100, 1000, 10000, 24000};
    target.db = tune::HouseCurveDb(tune::HouseCurve{}, target.hz);
    const tune::FitProblem problem = tune::MakeFitProblem(room(), target, {}, limits);
    double rms = 0.0;
    for (auto _ : state) {
        const tune::FitResult fit = tune::FitEq(problem, static_cast<int>(state.range(0)), limits);
        rms = fit.rmsDb;
        benchmark::DoNotOptimize(fit.bands.data());
    }
    state.counters["rms_dB"] = rms;
}
BENCHMARK(BM_FitEq)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// 10 bands to each shipped room, flat or with the house curve, as kdsp fit
// does it.
void FitShippedRoom(benchmark::State& state, const std::string& file, bool house) {
    std::ifstream in(std::string(KDSP_SOURCE_DIR) + "/sim/rooms/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const auto measured = measure::ParseResponseText(text.str(), error);
    if (!measured) {
        state.SkipWithError((file + ": " + error).c_str());
        return;
    }
    const tune::FitLimits limits;
    measure::FrequencyResponse target;
    target.hz = {10, 20, 40, 80, 160, 320, 640, 1280, 2560, 5120, 10240, 20480};
    target.db = house ? tune::HouseCurveDb(tune::HouseCurve{}, target.hz)
                      : std::vector<double>(target.hz.size(), 0.0);
    const tune::FitProblem problem = tune::MakeFitProblem(*measured, target, {}, limits);
    double rms = 0.0;
    tune::FitResult fit;
    for (auto _ : state) {
        fit = tune::FitEq(problem, 10, limits);
        rms = fit.rmsDb;
        benchmark::DoNotOptimize(fit.bands.data());
    }
    state.counters["rms_dB"] = rms;
    state.counters["continuous_dB"] = fit.rmsContinuousDb;
    // The largest error where the fit does not stop short on purpose (room
    // nulls, more wanted than a band may boost), as the fit predicts it.
    std::vector<double> eq(problem.hz.size(), 0.0);
    const tune::BandResponses responses(problem.hz);
    for (const tune::BoxBand& band : fit.bands)
        responses.addDb(tune::ValuesOf(band), eq);
    double largest = 0.0;
    for (std::size_t i = 0; i < eq.size(); ++i)
        if (!problem.inNull[i] && problem.wantDb[i] < limits.maxBoostDb)
            largest = std::max(largest, std::abs(eq[i] - problem.wantDb[i]));
    state.counters["max_dB"] = largest;
}
BENCHMARK_CAPTURE(FitShippedRoom, banquet_hall_flat, std::string("banquet_hall.txt"), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FitShippedRoom, banquet_hall_house, std::string("banquet_hall.txt"), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FitShippedRoom, living_room_flat, std::string("living_room.txt"), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FitShippedRoom, living_room_house, std::string("living_room.txt"), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FitShippedRoom, small_ktv_room_flat, std::string("small_ktv_room.txt"), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FitShippedRoom, small_ktv_room_house, std::string("small_ktv_room.txt"), true)
    ->Unit(benchmark::kMillisecond);

} // namespace
