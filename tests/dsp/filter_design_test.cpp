/*
 * Checks the real filter designs against the figures the drawn curves use. It covers crossover
 * gain at the corner and its slope far below it, and equaliser band gain at chosen frequencies for
 * both a boost and a cut. It also covers how band type codes map onto crossover cascades, and that
 * every design stays finite and stable for corners at or below 0 Hz and at or past 24000 Hz.
 * CrossoverGainDb, BandGainDb and BiquadGainDb return decibels; BandBiquads and CrossoverBiquads
 * fill a BiquadCascade and return false for an unknown kind.
 */
#include "dsp/filter_design.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <gtest/gtest.h>

namespace kdsp::dsp {
namespace {

// A real filter at its corner has the gain of its composition's sections
// there, whatever the corner: the same figures the drawn curves show.
TEST(FilterDesign, CrossoverGainAtTheCornerMatchesItsComposition) {
    // One entry per kind, the same table as the drawn crossover test, so drawn and real curves
    // agree at the corner.
    const std::array<double, CrossoverKindCount> expected = {
        {0.0, -3.01, -4.77, -3.01, -6.02, -7.78, -6.02, -9.54, -3.01, -6.02, -14.31, -8.34, -6.02}};
    for (int kind = 0; kind < CrossoverKindCount; ++kind) {
        for (const bool lowPass : {false, true}) {
            // Low, middle and high corners: read at the corner itself, the gain must not depend on
            // where the corner is.
            for (const double hz : {40.0, 994.0, 12000.0}) {
                EXPECT_NEAR(CrossoverGainDb(kind, lowPass, hz, hz),
                            expected[static_cast<std::size_t>(kind)], 0.005)
                    << "kind " << kind << (lowPass ? " low" : " high") << " pass at " << hz;
            }
        }
    }
}

TEST(FilterDesign, CrossoverFallsAtItsOrderPerOctaveFarFromTheCorner) {
    // (kind, order): three octaves away, a decade below the stop band.
    const std::array<int, CrossoverKindCount> orders = {{0, 1, 2, 2, 2, 3, 3, 4, 4, 4, 6, 6, 6}};
    // Starts at kind 1 because kind 0 has order 0 and no slope to measure.
    for (int kind = 1; kind < CrossoverKindCount; ++kind) {
        // A high pass at 1000 Hz read at 62.5 Hz, a sixteenth of the corner, and at 31.25 Hz one
        // octave lower; for a sixth-order kind the drop is about 6 × 6.02 = 36.12 dB.
        const double low = CrossoverGainDb(kind, false, 1000.0, 62.5);
        const double lower = CrossoverGainDb(kind, false, 1000.0, 31.25);
        // A 0.3 dB margin, because the slope only nears its 6.02 dB per order per octave this far
        // into the stop band.
        EXPECT_NEAR(low - lower, 6.02 * orders[static_cast<std::size_t>(kind)], 0.3)
            << "kind " << kind;
    }
}

TEST(FilterDesign, EqualiserBandsHaveTheirGainWhereTheCookbookPutsIt) {
    struct Case {
        BandTypeCode type;
        double q;
        double atHz;
        double expected;
    };
    // A peaking band reaches its gain at its centre whatever the Q; shelves reach full gain at 0
    // Hz or 24000 Hz and half of it at the 1000 Hz corner; bypassed and code 7 give 0.
    const Case cases[] = {
        {PeakingBand, 1.0, 1000.0, 9.0},
        {PeakingBand, 8.0, 1000.0, 9.0},
        {PeakingBand, 1.0, 20.0, 0.0},
        {LowShelfBand, 1.0, 0.0, 9.0},
        {LowShelfBand, 1.0, 1000.0, 4.5},
        {LowShelfBand, 0.5, 24000.0, 0.0},
        {HighShelfBand, 1.0, 24000.0, 9.0},
        {HighShelfBand, 1.0, 1000.0, 4.5},
        {HighShelfBand, 1.0, 0.0, 0.0},
        {BypassedBand, 1.0, 1000.0, 0.0},
        {7, 1.0, 1000.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(BandGainDb(c.type, 1000.0, c.q, 9.0, c.atHz), c.expected, 0.02)
            << "type " << c.type << " q " << c.q << " at " << c.atHz;
        // Each case is checked again with the gain negated: a cut must mirror the boost.
        EXPECT_NEAR(BandGainDb(c.type, 1000.0, c.q, -9.0, c.atHz), -c.expected, 0.02)
            << "type " << c.type << " cut, q " << c.q << " at " << c.atHz;
    }
}

TEST(FilterDesign, CrossoverBandCodesChooseKindAndDirection) {
    BiquadCascade band;
    BiquadCascade crossover;
    // Q 3 and gain 6 are passed but must play no part; the band code must build exactly the
    // cascade of low-pass kind 12.
    ASSERT_TRUE(BandBiquads(band, LowPassBand + 12, 500.0, 3.0, 6.0));
    ASSERT_TRUE(CrossoverBiquads(crossover, 12, true, 500.0));
    EXPECT_EQ(band, crossover);
    // Kind 12 takes four sections.
    EXPECT_EQ(band.count, 4);
    // Adding 20 wraps back to kind 3, high pass.
    ASSERT_TRUE(BandBiquads(band, HighPassBand + 20 + 3, 500.0, 3.0, 6.0));
    ASSERT_TRUE(CrossoverBiquads(crossover, 3, false, 500.0));
    EXPECT_EQ(band, crossover);
}

TEST(FilterDesign, UnknownCrossoverKindLeavesTheCascadeUntouched) {
    BiquadCascade cascade;
    // A non-empty cascade, so a refused call that cleared it or appended to it would show.
    cascade.append(PeakingBiquad(100.0, 1.0, 3.0));
    const BiquadCascade before = cascade;
    EXPECT_FALSE(BandBiquads(cascade, HighPassBand + 13, 500.0, 1.0, 0.0));
    EXPECT_FALSE(CrossoverBiquads(cascade, -1, true, 500.0));
    EXPECT_EQ(cascade, before);
    // For an unknown kind BandGainDb gives exactly 0 dB, adding nothing to a sum, instead of
    // failing.
    EXPECT_EQ(BandGainDb(LowPassBand + 19, 500.0, 1.0, 0.0, 5000.0), 0.0);
}

// A corner at or past the Nyquist frequency, or at 0 Hz, must still give a
// stable, finite filter.
TEST(FilterDesign, FrequenciesOutsideTheBandStayStable) {
    // 0 and -5 Hz are at or below zero; 24000 and 30000 Hz are at and past the Nyquist frequency.
    for (const double hz : {0.0, -5.0, 24000.0, 30000.0}) {
        const BiquadCoefficients designs[] = {
            PeakingBiquad(hz, 1.0, 12.0),      ShelfBiquad(false, hz, 1.0, 12.0),
            ShelfBiquad(true, hz, 1.0, -12.0), FirstOrderBiquad(true, hz),
            FirstOrderBiquad(false, hz),       SecondOrderBiquad(true, hz, 0.707),
            SecondOrderBiquad(false, hz, 1.3),
        };
        for (const BiquadCoefficients& f : designs) {
            // A NaN or an infinity in any coefficient makes the sum non-finite.
            EXPECT_TRUE(std::isfinite(f.b0 + f.b1 + f.b2 + f.a1 + f.a2)) << hz;
            // Both poles inside the unit circle: |a2| < 1 and |a1| < 1 + a2.
            EXPECT_LT(std::fabs(f.a2), 1.0) << hz;
            EXPECT_LT(std::fabs(f.a1), 1.0 + f.a2) << hz;
        }
    }
}

TEST(FilterDesign, ZeroOfTheResponseGivesTheFloorNotInfinity) {
    // A low pass is exactly zero at the Nyquist frequency.
    EXPECT_EQ(BiquadGainDb(SecondOrderBiquad(true, 1000.0, 0.707), 24000.0), MinimumGainDb);
}

} // namespace
} // namespace kdsp::dsp
