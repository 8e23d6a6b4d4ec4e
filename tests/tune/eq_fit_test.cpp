/*
 * Tests the box's value tables and the equaliser fit built on them. The step functions convert a
 * table index to a value and back. BandResponses gives a band's dB response on a frequency grid,
 * plus its powers and the change toward another setting. MakeFitProblem combines a measured room,
 * a target, kept bands and limits; FitEq places a given number of bands on the box's steps and
 * reports the RMS error before and after. Rooms come from the box's own bands or from
 * SyntheticRoom.
 */
#include "measure/log_grid.h"
#include "model/value_scales.h"
#include "synthetic_rooms.h"
#include "tune/eq_fit.h"
#include "tune/target.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kdsp::tune {
namespace {

TEST(BoxSteps, WholeIndicesGiveTheTablesValues) {
    // Whole indices must round-trip exactly, including both ends of the frequency table, 0 and
    // 360. The frequency tolerance scales with hz, so every entry is held to the same relative
    // accuracy.
    for (int i : {0, 1, 81, 84, 204, 359, 360}) {
        const double hz = FrequencyValue()[static_cast<std::size_t>(i)];
        EXPECT_NEAR(FrequencyAt(i), hz, 1e-9 * hz) << i;
        EXPECT_NEAR(FrequencyIndexOf(hz), i, 1e-9) << i;
    }
    for (int i : {0, 16, 24, 100}) {
        const double q = std::stod(std::string(QText()[static_cast<std::size_t>(i)]));
        EXPECT_NEAR(QAt(i), q, 1e-12) << i;
        EXPECT_NEAR(QIndexOf(q), i, 1e-9) << i;
    }
    // FlatGainIndex is 0 dB, index 135 is +3 dB, and -24 dB maps to index 0.
    EXPECT_DOUBLE_EQ(GainAt(FlatGainIndex), 0.0);
    EXPECT_DOUBLE_EQ(GainAt(135), 3.0);
    EXPECT_DOUBLE_EQ(GainIndexOf(-24.0), 0.0);
}

// The fit's derivative of a band: a small move of its frequency, gain or Q
// changes its response by what changeDb says, to first order; a move to
// another type gives the whole difference.
TEST(BandResponses, TellWhatASmallMoveOfABandDoes) {
    const std::vector<double> hz = measure::LogFrequencies(40.0, 16000.0, 48);
    const BandResponses responses(hz);
    const BandValues peak{dsp::PeakingBand, 800.0, 4.0, -6.0};
    const BandValues shelf{dsp::HighShelfBand, 5000.0, 0.8, 3.0};
    struct Move {
        BandValues from, to;
    };
    // Small moves of each parameter of a peak and a high shelf, where changeDb must match to first
    // order. A switch to bypassed must match exactly.
    const Move moves[] = {
        {peak, {dsp::PeakingBand, 800.0 * 1.0001, 4.0, -6.0}},
        {peak, {dsp::PeakingBand, 800.0, 4.0, -6.0 + 1e-4}},
        {peak, {dsp::PeakingBand, 800.0, 4.0004, -6.0}},
        {shelf, {dsp::HighShelfBand, 5000.0, 0.8001, 3.0}},
        {shelf, {dsp::HighShelfBand, 5000.0, 0.8, 3.0001}},
        {peak, {dsp::BypassedBand, 800.0, 4.0, -6.0}},
    };
    for (const Move& move : moves) {
        // from and to start at zero because addDb adds into the vector rather than overwriting it.
        std::vector<double> from(hz.size(), 0.0), to(hz.size(), 0.0), change(hz.size());
        responses.addDb(move.from, from);
        responses.addDb(move.to, to);
        BandPowers powers;
        // The powers are taken from the starting band, and changeDb works from them toward
        // move.to.
        responses.powers(move.from, powers);
        responses.changeDb(powers, move.to, change);
        double largest = 0.0;
        for (std::size_t i = 0; i < hz.size(); ++i)
            largest = std::max(largest, std::fabs(to[i] - from[i]));
        // The tolerance is 1% of the largest true change, so a move that changed nothing would
        // make the check meaningless.
        ASSERT_GT(largest, 0.0);
        for (std::size_t i = 0; i < hz.size(); ++i)
            ASSERT_NEAR(change[i], to[i] - from[i], 0.01 * largest)
                << move.to.type << " at " << hz[i] << " Hz";
    }
}

bool isShelf(const BoxBand& b) {
    return b.type == dsp::LowShelfBand || b.type == dsp::HighShelfBand;
}

// A room that is exactly what some box bands would undo.
measure::FrequencyResponse roomUndoneBy(const std::vector<BoxBand>& bands) {
    // A room without resonances supplies only the grid. Its dB values are replaced below by the
    // negated sum of the bands' responses, so applying exactly those bands brings it to 0 dB.
    measure::FrequencyResponse room = test::SyntheticRoom({});
    std::vector<double> eq(room.hz.size(), 0.0);
    // bands[0] is read before the loop, so bands must hold at least one band.
    BandResponses(room.hz).addDb(ValuesOf(bands[0]), eq);
    for (std::size_t b = 1; b < bands.size(); ++b)
        BandResponses(room.hz).addDb(ValuesOf(bands[b]), eq);
    for (std::size_t i = 0; i < eq.size(); ++i)
        room.db[i] = -eq[i];
    return room;
}

TEST(EqFit, UndoesARoomMadeOfTheBoxsOwnBands) {
    const std::vector<BoxBand> planted = {{dsp::PeakingBand, 100, 90, 40},
                                          {dsp::PeakingBand, 250, 130, 20},
                                          {dsp::HighShelfBand, 300, 110, 16}};
    const FitLimits limits;
    const FitProblem problem = MakeFitProblem(roomUndoneBy(planted), test::Flat(), {}, limits);
    // The fit may place three bands, as many as were planted, so an almost exact undo is
    // reachable: RMS must fall from over 1 dB to under 0.3 dB.
    const FitResult fit = FitEq(problem, 3, limits);
    EXPECT_GT(fit.rmsBeforeDb, 1.0);
    EXPECT_LT(fit.rmsDb, 0.3);
}

TEST(EqFit, KeepsEveryBandInsideTheLimitsAndTheBoxsSteps) {
    // Going by the case names, each limits entry lists low and high Hz, largest boost, largest
    // cut, lowest and highest Q, and whether shelves are allowed.
    const struct {
        const char* what;
        FitLimits limits;
    } cases[] = {
        {"defaults", {}},
        {"small boost", {40, 16000, 1.0, 12, 0.4, 10, true}},
        {"shallow cuts, Q range between the list's entries", {40, 16000, 3, 4.0, 1.1, 4.1, true}},
        {"narrow range", {100, 5000, 3, 12, 0.4, 10, true}},
        {"no shelves", {40, 16000, 3, 12, 0.4, 10, false}},
    };
    for (const auto& c : cases) {
        const FitLimits& l = c.limits;
        const FitProblem problem = MakeFitProblem(test::TypicalRoom(), test::Flat(), {}, l);
        const FitResult fit = FitEq(problem, 5, l);
        ASSERT_EQ(fit.bands.size(), 5u) << c.what;
        EXPECT_LT(fit.rmsDb, fit.rmsBeforeDb) << c.what;
        for (const BoxBand& b : fit.bands) {
            // Bypassed bands are skipped. Every other band must keep its gain and frequency inside
            // the limits, with 1e-9 allowed for rounding, and its indices must lie on the box's
            // tables. Shelves are held to HighestShelfQIndex instead of minQ and maxQ.
            if (b.type == dsp::BypassedBand)
                continue;
            const BandValues v = ValuesOf(b);
            EXPECT_LE(v.gainDb, l.maxBoostDb + 1e-9) << c.what;
            EXPECT_GE(v.gainDb, -l.maxCutDb - 1e-9) << c.what;
            EXPECT_GE(v.hz, l.lowHz) << c.what;
            EXPECT_LE(v.hz, l.highHz) << c.what;
            if (isShelf(b)) {
                EXPECT_TRUE(l.shelves) << c.what;
                EXPECT_LE(b.q, HighestShelfQIndex) << c.what;
            } else {
                EXPECT_EQ(b.type, dsp::PeakingBand) << c.what;
                EXPECT_GE(v.q, l.minQ - 1e-9) << c.what;
                EXPECT_LE(v.q, l.maxQ + 1e-9) << c.what;
            }
            EXPECT_GE(b.frequency, 0) << c.what;
            EXPECT_LE(b.frequency, HighestFrequencyIndex) << c.what;
            EXPECT_GE(b.q, 0) << c.what;
        }
    }
}

TEST(EqFit, RefusesToBoostIntoARoomNull) {
    const FitLimits limits;
    // A single 15 dB null at 120 Hz. Every grid point marked inNull must lie within 0.3 octave of
    // it, and no band with gain above FlatGainIndex may sit that close.
    const auto room = test::SyntheticRoom({{120, -15, 0.15}});
    const FitProblem problem = MakeFitProblem(room, test::Flat(), {}, limits);
    std::size_t nullPoints = 0;
    for (std::size_t i = 0; i < problem.hz.size(); ++i)
        if (problem.inNull[i]) {
            ++nullPoints;
            EXPECT_LT(std::fabs(std::log2(problem.hz[i] / 120)), 0.3) << problem.hz[i];
        }
    EXPECT_GT(nullPoints, 0u);
    const FitResult fit = FitEq(problem, 4, limits);
    for (const BoxBand& b : fit.bands)
        EXPECT_FALSE(b.gain > FlatGainIndex && std::fabs(std::log2(ValuesOf(b).hz / 120)) < 0.3)
            << ValuesOf(b).hz << " Hz boosted";
}

// A speaker's or the box's own high-pass leaves the low end 20 dB down and
// more: bands stacked at one frequency would lift it by their sum.
TEST(EqFit, BoostsNoFrequencyMoreThanTheLargestBoost) {
    measure::FrequencyResponse room = test::SyntheticRoom({{1000, -5, 1.5}});
    // An eighth-order roll-off of 10·log10(1 + (80/f)^8) dB: 3 dB down at 80 Hz and about 24 dB
    // down at 40 Hz, where (80/40)^8 = 256.
    for (std::size_t i = 0; i < room.size(); ++i)
        room.db[i] -= 10.0 * std::log10(1.0 + std::pow(80.0 / room.hz[i], 8.0));
    for (const double maxBoost : {3.0, 1.0}) {
        FitLimits limits;
        limits.maxBoostDb = maxBoost;
        const FitProblem problem = MakeFitProblem(room, test::Flat(), {}, limits);
        // Ten bands could pile up at the bottom. Their summed response must still stay within 0.5
        // dB of the boost limit at every point, for both 3 dB and 1 dB.
        const FitResult fit = FitEq(problem, 10, limits);
        std::vector<double> eq(problem.hz.size(), 0.0);
        for (const BoxBand& b : fit.bands)
            BandResponses(problem.hz).addDb(ValuesOf(b), eq);
        for (std::size_t i = 0; i < eq.size(); ++i)
            EXPECT_LE(eq[i], maxBoost + 0.5) << maxBoost << " dB at " << problem.hz[i] << " Hz";
    }
}

TEST(EqFit, KeptBandsCountAsPartOfTheResult) {
    const std::vector<BoxBand> planted = {{dsp::PeakingBand, 150, 80, 30}};
    const FitLimits limits;
    const auto room = roomUndoneBy(planted);
    // The planted band both makes the room and is passed in as kept, so the error before the fit
    // is already near zero and both new bands stay bypassed.
    const FitProblem problem = MakeFitProblem(room, test::Flat(), planted, limits);
    const FitResult fit = FitEq(problem, 2, limits);
    EXPECT_LT(fit.rmsBeforeDb, 0.05);
    for (const BoxBand& b : fit.bands)
        EXPECT_EQ(b.type, dsp::BypassedBand);
}

TEST(EqFit, IsDeterministicAndGivesOneSettingPerBand) {
    const FitLimits limits;
    const FitProblem problem = MakeFitProblem(test::TypicalRoom(), test::Flat(), {}, limits);
    // Two fits of the same problem give equal bands, one for each band asked. Asking for zero
    // gives no bands and leaves the RMS where it was.
    const FitResult a = FitEq(problem, 8, limits);
    const FitResult b = FitEq(problem, 8, limits);
    EXPECT_EQ(a.bands, b.bands);
    EXPECT_EQ(a.bands.size(), 8u);
    const FitResult none = FitEq(problem, 0, limits);
    EXPECT_TRUE(none.bands.empty());
    EXPECT_DOUBLE_EQ(none.rmsDb, none.rmsBeforeDb);
}

TEST(HouseCurve, LiftsTheLowEndAndTiltsTheTop) {
    // The expected values match a lift of 6 / (1 + (f/100)^2) dB plus a tilt of -1 dB per octave
    // above 1000 Hz. That gives 5.94 at 10 Hz, 3 at 100 Hz, 6/101 at 1000 Hz, and about -2 at 4000
    // Hz, two octaves up.
    const HouseCurve house{6.0, 100.0, -1.0, 1000.0};
    const std::vector<double> hz = {10, 100, 1000, 4000};
    const auto db = HouseCurveDb(house, hz);
    EXPECT_NEAR(db[0], 6.0, 0.1);
    EXPECT_NEAR(db[1], 3.0, 1e-9);
    EXPECT_NEAR(db[2], 6.0 / 101.0, 1e-9);
    EXPECT_NEAR(db[3], -2.0, 0.01);
    // FlatTarget gives exactly 0 dB at every frequency.
    for (double v : HouseCurveDb(FlatTarget, hz))
        EXPECT_EQ(v, 0.0);
}

} // namespace
} // namespace kdsp::tune
