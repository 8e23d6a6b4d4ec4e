#include "model/value_scales.h"
#include "synthetic_rooms.h"
#include "tune/eq_fit.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kdsp::tune {
namespace {

TEST(BoxSteps, WholeIndicesGiveTheTablesValues) {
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
    EXPECT_DOUBLE_EQ(GainAt(FlatGainIndex), 0.0);
    EXPECT_DOUBLE_EQ(GainAt(135), 3.0);
    EXPECT_DOUBLE_EQ(GainIndexOf(-24.0), 0.0);
}

TEST(EqFit, TypicalRoomComesCloseWithTenBands) {
    const FitLimits limits;
    const FitProblem problem = MakeFitProblem(test::TypicalRoom(), test::Flat(), {}, limits);
    const FitResult fit = FitEq(problem, 10, limits);
    std::printf("before %.3f cont %.3f quant %.3f\n", fit.rmsBeforeDb, fit.rmsContinuousDb,
                fit.rmsDb);
    for (const BoxBand& b : fit.bands)
        std::printf("type %d f %d g %d q %d\n", b.type, b.frequency, b.gain, b.q);
    EXPECT_LT(fit.rmsDb, 1.0);
}

} // namespace
} // namespace kdsp::tune
