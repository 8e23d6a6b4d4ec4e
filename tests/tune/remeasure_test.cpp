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
#include "tune/fit_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kdsp::tune {
namespace {

namespace fs = std::filesystem;

constexpr int Rate = 48000;

constexpr measure::Smoothing Sixth{measure::Smoothing::Kind::Octave, 6};

// The room's response through the box: a sweep through Main left and the
// room, deconvolved and windowed as a measurement does, at `hz`, unsmoothed.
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
    return measure::ResponseOf(windowed, Rate, hz);
}

std::vector<fs::path> shippedRooms() {
    std::vector<fs::path> rooms;
    std::error_code ignored;
    for (const auto& entry :
         fs::directory_iterator(fs::path(KDSP_SOURCE_DIR) / "sim" / "rooms", ignored))
        if (entry.path().extension() == ".txt")
            rooms.push_back(entry.path());
    std::sort(rooms.begin(), rooms.end());
    return rooms;
}

measure::FrequencyResponse readRoom(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string error;
    const auto room =
        measure::ParseResponseText(std::string{std::istreambuf_iterator<char>(in), {}}, error);
    EXPECT_TRUE(room) << file << ": " << error;
    return room.value_or(measure::FrequencyResponse{});
}

TEST(Remeasure, ShippedRoomsMeasureCloseToTheTargetAfterTheFit) {
    const std::vector<fs::path> rooms = shippedRooms();
    for (const fs::path& file : rooms) {
        const auto room = readRoom(file);
        ASSERT_FALSE(room.empty());

        const FitLimits limits;
        const measure::FrequencyResponse flat{{20.0, 20000.0}, {0.0, 0.0}, {}};
        const FitProblem problem = MakeFitProblem(room, flat, {}, limits);
        const auto eq = FindEq("main.left");
        ASSERT_TRUE(eq);
        const FitResult fit = FitEq(problem, eq->bandCount, limits);
        ParameterStore store = chain::PassingStore();
        for (int b = 1; b <= eq->bandCount; ++b)
            for (const SlotWrite& w :
                 BandWrites(*eq, b, fit.bands[static_cast<std::size_t>(b - 1)]))
                store.setValue(w.tag, w.value);

        const std::vector<double> hz = measure::LogFrequencies(60.0, 12000.0, 24);
        const auto measured = measure::Smooth(measureThrough(store, room, hz), Sixth);
        // Levels aligned as the fit aligns them; nulls left out, since the
        // fit refuses to fill them, and dips deeper than the largest boost,
        // which it fills only that far.
        double offset = 0.0;
        int counted = 0;
        std::vector<bool> inNull(hz.size());
        for (std::size_t i = 0; i < hz.size(); ++i) {
            // The fit's nearest point says whether it stopped short here: a
            // null's edge falls between two of its points.
            const auto at = std::lower_bound(problem.hz.begin(), problem.hz.end(), hz[i]);
            std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(at - problem.hz.begin()),
                                                  problem.hz.size() - 1);
            if (k > 0 && hz[i] / problem.hz[k - 1] < problem.hz[k] / hz[i])
                --k;
            inNull[i] = problem.inNull[k] || problem.wantDb[k] >= limits.maxBoostDb;
            if (!inNull[i]) {
                offset += measured.db[i];
                ++counted;
            }
        }
        offset /= counted;
        double sum = 0.0, largest = 0.0;
        for (std::size_t i = 0; i < hz.size(); ++i) {
            if (inNull[i])
                continue;
            const double deviation = measured.db[i] - offset;
            sum += deviation * deviation;
            largest = std::max(largest, std::fabs(deviation));
            EXPECT_NEAR(deviation, 0.0, 2.0) << file.filename() << " at " << hz[i] << " Hz";
        }
        EXPECT_LE(std::sqrt(sum / counted), 1.0) << file.filename();
        std::printf("%-20s largest %.2f dB  RMS %.2f dB\n", file.filename().string().c_str(),
                    largest, std::sqrt(sum / counted));
    }
    EXPECT_FALSE(rooms.empty());
}

// Main left as a box leaves the factory: high-passed at 79 Hz, a lift of
// 2 dB at 65 Hz and a dip at 1170 Hz in its equaliser.
ParameterStore factoryBox() {
    ParameterStore store = chain::PassingStore();
    chain::Set(store, "main.sing.left.hpf.type", "24dB Link-Riley");
    chain::Set(store, "main.sing.left.hpf.freq", "78.7Hz");
    const struct {
        int band;
        const char *freq, *gain;
    } bands[] = {{3, "65Hz", "2dB"}, {8, "1170Hz", "-1.6dB"}};
    for (const auto& b : bands) {
        const std::string stem = "main.sing.left.eq." + std::to_string(b.band) + ".";
        chain::Set(store, stem + "type", "PEQ");
        chain::Set(store, stem + "freq", b.freq);
        chain::Set(store, stem + "gain", b.gain);
        chain::Set(store, stem + "q", "1");
    }
    return store;
}

// Measured through the box as it is, fitted, applied and measured again:
// what the fit predicted is what the second measurement reads, whichever
// bands the fit may use, over the whole range the fit looked at. The bands
// the box held when measured are in the first measurement; those the fit
// replaces are not in the second.
TEST(Remeasure, ReadsWhatTheFitPredicted) {
    const measure::FrequencyResponse room = readRoom(shippedRooms().at(0));
    const auto eq = FindEq("main.left");
    ASSERT_TRUE(eq);
    const std::vector<double> hz = measure::LogFrequencies(20.0, 20000.0, 48);
    for (const FreeBands which : {FreeBands::All, FreeBands::Bypassed}) {
        ParameterStore store = factoryBox();
        const auto value = [&store](Tag tag) { return store.value(tag); };
        const measure::FrequencyResponse before = measureThrough(store, room, hz);
        const FitLimits limits;
        const FitPlan plan =
            PlanFit(before, HouseTarget(FlatTarget), *eq, ChooseBands(*eq, value, which), limits);
        for (const SlotWrite& w : plan.writes)
            store.setValue(w.tag, w.value);
        const auto after =
            measure::Interpolate(measure::Smooth(measureThrough(store, room, hz), Sixth), plan.hz);

        // The measurement's level is arbitrary: the mean difference goes.
        double offset = 0.0;
        for (std::size_t i = 0; i < plan.hz.size(); ++i)
            offset += after.db[i] - plan.predictedDb[i];
        offset /= static_cast<double>(plan.hz.size());
        for (std::size_t i = 0; i < plan.hz.size(); ++i) {
            if (plan.hz[i] < 60.0 || plan.hz[i] > 12000.0)
                continue;
            EXPECT_NEAR(after.db[i] - offset, plan.predictedDb[i], 0.25)
                << (which == FreeBands::All ? "all bands" : "free bands") << " at " << plan.hz[i]
                << " Hz";
        }
    }
}

} // namespace
} // namespace kdsp::tune
