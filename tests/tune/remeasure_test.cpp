// A fit applied to the simulated box and measured again through the room it
// was fitted to: the box's own processing, the room as a filter after it,
// and a sweep measurement, as an installer checks a tuning.

#include "chain/room_filter.h"
#include "chain/signal_chain.h"
#include "measure/impulse.h"
#include "measure/log_grid.h"
#include "measure/response_text.h"
#include "measure/smoothing.h"
#include "measure/sweep.h"
#include "tests/chain/chain_test_support.h"
#include "tune/eq_fit.h"
#include "tune/eq_slots.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kdsp::tune {
namespace {

namespace fs = std::filesystem;

constexpr int Rate = 48000;

// The room's response through the box: a sweep through Main left and the
// room, deconvolved and windowed as a measurement does, smoothed to 1/6
// octave.
measure::FrequencyResponse measureThrough(const ParameterStore& store,
                                          const measure::FrequencyResponse& room,
                                          std::span<const double> hz) {
    measure::SweepSettings sweep;
    sweep.seconds = 2.0;
    const std::vector<float> signal = measure::MakeSweep(sweep);
    std::vector<float> played(signal.size() + Rate / 2, 0.0f);
    std::copy(signal.begin(), signal.end(), played.begin());

    chain::SignalChain box(chain::ReadChainSettings(store));
    std::vector<float> out(played.size());
    std::array<float*, 8> outputs{};
    outputs.at(static_cast<std::size_t>(chain::SignalChain::outputIndex("main.left"))) = out.data();
    box.process({.musicLeft = played, .musicRight = played, .mics = {}}, outputs, played.size());
    chain::RoomFilter filter(room, 0.0, Rate);
    filter.process(out);

    measure::SweepInverse inverse(sweep, out.size());
    const std::vector<float> impulse = inverse.deconvolve(out);
    const auto windowed = measure::WindowImpulse(impulse, Rate, {}, out.size() - signal.size());
    const auto response = measure::ResponseOf(windowed, Rate, hz);
    return measure::Smooth(response, {measure::Smoothing::Kind::Octave, 6});
}

TEST(Remeasure, ShippedRoomsMeasureCloseToTheTargetAfterTheFit) {
    const fs::path shipped = fs::path(KDSP_SOURCE_DIR) / "sim" / "rooms";
    std::error_code ignored;
    int rooms = 0;
    for (const auto& entry : fs::directory_iterator(shipped, ignored)) {
        if (entry.path().extension() != ".txt")
            continue;
        ++rooms;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string error;
        const auto room =
            measure::ParseResponseText(std::string{std::istreambuf_iterator<char>(in), {}}, error);
        ASSERT_TRUE(room) << error;

        const FitLimits limits;
        const measure::FrequencyResponse flat{{20.0, 20000.0}, {0.0, 0.0}, {}};
        const FitProblem problem = MakeFitProblem(*room, flat, {}, limits);
        const auto eq = FindEq("main.left");
        ASSERT_TRUE(eq);
        const FitResult fit = FitEq(problem, eq->bandCount, limits);
        ParameterStore store = chain::PassingStore();
        for (int b = 1; b <= eq->bandCount; ++b)
            for (const SlotWrite& w :
                 BandWrites(*eq, b, fit.bands[static_cast<std::size_t>(b - 1)]))
                store.setValue(w.tag, w.value);

        const std::vector<double> hz = measure::LogFrequencies(60.0, 12000.0, 24);
        const auto measured = measureThrough(store, *room, hz);
        // Levels aligned as the fit aligns them; nulls left out, since the
        // fit refuses to fill them, and dips deeper than the largest boost,
        // which it fills only that far.
        double offset = 0.0;
        int counted = 0;
        std::vector<bool> inNull(hz.size());
        for (std::size_t i = 0; i < hz.size(); ++i) {
            const auto at = std::lower_bound(problem.hz.begin(), problem.hz.end(), hz[i]);
            const std::size_t k = std::min<std::size_t>(
                static_cast<std::size_t>(at - problem.hz.begin()), problem.hz.size() - 1);
            inNull[i] = problem.inNull[k] || problem.wantDb[k] >= limits.maxBoostDb;
            if (!inNull[i]) {
                offset += measured.db[i];
                ++counted;
            }
        }
        offset /= counted;
        // Ten bands leave the ripple of a close reflection a little
        // outside 2 dB at a few points; the whole stays well within.
        double sum = 0.0;
        for (std::size_t i = 0; i < hz.size(); ++i) {
            if (inNull[i])
                continue;
            const double deviation = measured.db[i] - offset;
            sum += deviation * deviation;
            EXPECT_NEAR(deviation, 0.0, 3.0) << entry.path().filename() << " at " << hz[i] << " Hz";
        }
        EXPECT_LE(std::sqrt(sum / counted), 1.0) << entry.path().filename();
    }
    EXPECT_GE(rooms, 1);
}

} // namespace
} // namespace kdsp::tune
