/*
 * Checks the curves that ComputeBandResponse draws into a ResponseCurve for each band type code.
 * It covers flat bands, peaking bells, shelves, crossover kinds and the low-pass tail, comparing
 * chosen grid points with quoted figures. Response pre-fills every point with -1000 before
 * drawing, and ExpectFigures reads single points against each figure's tolerance. Later tests
 * check how type codes are reduced to a low byte and a kind modulo twenty, and that a refused kind
 * leaves the curve untouched. They also check how DrawnQ narrows the largest Qs, and that
 * ComputeRecord keeps a GraphBands record's stored response in step with its fields.
 */
#include "dsp/band_response.h"
#include "dsp/graph_band.h"
#include "dsp/sections.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace kdsp::dsp {
namespace {

// Figures are quoted to one or two decimals; each holds to half a unit of
// its last decimal.
struct Figure {
    // Index into the curve, cast to size_t when read; grid point 273 is where both a 1000 Hz
    // centre and a 994 Hz corner land in these tests.
    int gridPoint;
    double db;
    // Passed straight to EXPECT_NEAR as the absolute bound.
    double tolerance;
};

ResponseCurve Response(int hz, BandTypeCode type, float q, float gain) {
    ResponseCurve curve;
    // A point that ComputeBandResponse skips keeps -1000 and fails any figure or the exact-zero
    // check of the flat bands.
    curve.fill(-1000.0f);
    // EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value; a refused type is reported and the filled curve is still returned.
    EXPECT_TRUE(ComputeBandResponse(curve, hz, type, q, gain)) << type;
    return curve;
}

void ExpectFigures(const ResponseCurve& curve, std::initializer_list<Figure> figures,
                   const std::string& what) {
    for (const Figure& f : figures) {
        EXPECT_NEAR(curve[static_cast<std::size_t>(f.gridPoint)], f.db, f.tolerance)
            << what << ", grid point " << f.gridPoint;
    }
}

TEST(BandResponse, FlatBandsAreExactlyZeroEverywhere) {
    struct Case {
        BandTypeCode type;
        float q;
        float gain;
    };
    // Gain 12 on a bypassed band and -9 on code 57 show that the gain is ignored whenever the band
    // draws flat; the rest are zero-gain peaking or crossover kind 0.
    const Case cases[] = {
        {BypassedBand, 1.0f, 12.0f},
        {PeakingBand, 1.0f, 0.0f},
        {57, 2.0f, -9.0f},              // unassigned codes draw as a flat peaking band
        {HighPassBand + 0, 1.0f, 0.0f}, // crossover "Bypass"
        {LowPassBand + 0, 1.0f, 0.0f},
        {LowPassBand + 20, 1.0f, 0.0f}, // kind 20 mod 20 = 0
    };
    for (const Case& c : cases) {
        const ResponseCurve curve = Response(1000, c.type, c.q, c.gain);
        for (std::size_t i = 0; i < curve.size(); ++i)
            ASSERT_EQ(curve[i], 0.0f) << "type " << c.type << ", grid point " << i;
    }
}

TEST(BandResponse, PeakingBandSnapsToTheGridAndMirrorsWithGain) {
    const ResponseCurve boost = Response(1000, PeakingBand, 1.0f, 12.0f);
    // The bell peaks at the full +12 at point 273 and falls to 7.31 twenty points either side,
    // symmetrically; it is near zero at point 0 and still 0.04 dB at point 462.
    ExpectFigures(boost,
                  {{273, 12.0, 0.05},
                   {253, 7.31, 0.005},
                   {293, 7.31, 0.005},
                   {0, 0.0, 0.05},
                   {462, 0.04, 0.005}},
                  "+12 dB");
    const ResponseCurve cut = Response(1000, PeakingBand, 1.0f, -12.0f);
    // A cut is the boost negated point by point within 1e-4, so the sign of the gain only flips
    // the curve.
    for (std::size_t i = 0; i < cut.size(); ++i)
        EXPECT_NEAR(cut[i], -boost[i], 1e-4) << "grid point " << i;
}

TEST(BandResponse, ShelvesReachTheirGainAtOneEndAndHalfAtTheCorner) {
    // With the corner at 994 Hz, both shelves give half the 12 dB gain at point 273; the low shelf
    // holds the full gain at point 0 and none at 462, the high shelf the reverse.
    ExpectFigures(Response(994, LowShelfBand, 1.0f, 12.0f),
                  {{0, 12.0, 0.05}, {273, 6.0, 0.05}, {462, 0.0, 0.05}}, "low shelf");
    ExpectFigures(Response(994, HighShelfBand, 1.0f, 12.0f),
                  {{0, 0.0, 0.05}, {273, 6.0, 0.05}, {462, 12.0, 0.05}}, "high shelf");
}

TEST(BandResponse, ShelfSlopeAboveFourCountsAsFour) {
    // Whole arrays are compared exactly: every point for slope 9.5 must equal the curve for slope
    // 4.
    EXPECT_EQ(Response(994, LowShelfBand, 9.5f, 12.0f), Response(994, LowShelfBand, 4.0f, 12.0f));
}

TEST(BandResponse, CrossoverKindsAtTheirCorner) {
    struct Case {
        int kind;
        double db;
    };
    // Corner gain for kinds 0 to 12; kind 0 is the flat bypass, and the same figure must hold for
    // the high-pass and the low-pass version of each kind.
    const Case cases[] = {
        {0, 0.0},   {1, -3.01}, {2, -4.77}, {3, -3.01},   {4, -6.02},  {5, -7.78},  {6, -6.02},
        {7, -9.54}, {8, -3.01}, {9, -6.02}, {10, -14.31}, {11, -8.34}, {12, -6.02},
    };
    for (const Case& c : cases) {
        for (const BandTypeCode base : {HighPassBand, LowPassBand}) {
            // Q and gain play no part in a crossover filter.
            const ResponseCurve curve = Response(994, base + c.kind, 7.0f, 9.0f);
            // Grid point 273 is where the 994 Hz corner falls, as in the shelf test.
            EXPECT_NEAR(curve[273], c.db, 0.005) << "type " << base + c.kind;
        }
    }
}

TEST(BandResponse, LowPassTailRepeatsItsLastWindowPoints) {
    const ResponseCurve curve = Response(994, LowPassBand + 3, 1.0f, 0.0f);
    // Low-pass kind 3 at 994 Hz reads -73 at point 376 and -85.05 at 377; point 378 repeats 377,
    // and every point from 379 to the end holds -98.74.
    ExpectFigures(curve, {{376, -73.0, 0.05}, {377, -85.05, 0.005}, {378, -85.05, 0.005}},
                  "low-pass kind 3");
    // Exact equality: the repeated point must be bit for bit the same value, not a close
    // recomputation.
    EXPECT_EQ(curve[378], curve[377]);
    for (std::size_t i = 379; i < curve.size(); ++i)
        EXPECT_NEAR(curve[i], -98.74, 0.005) << "grid point " << i;
}

TEST(BandResponse, TypeCodesDispatchOnTheirLowByteAndKindModuloTwenty) {
    struct Case {
        BandTypeCode type;
        BandTypeCode sameAs;
    };
    // 0x100 and 0x300 added to a code leave its low byte alone, so they draw as the plain code;
    // kind 32 reduces to 12 and kind 23 to 3 modulo twenty.
    const Case cases[] = {
        {0x100 + PeakingBand, PeakingBand},
        {0x300 + LowShelfBand, LowShelfBand},
        {LowPassBand + 32, LowPassBand + 12},
        {HighPassBand + 23, HighPassBand + 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Response(500, c.type, 2.0f, 6.0f), Response(500, c.sameAs, 2.0f, 6.0f))
            << "type " << c.type;
    }
}

TEST(BandResponse, UnknownCrossoverKindLeavesTheCurveUntouched) {
    // Each code is refused: the call returns false and the 42-filled curve must come back
    // unchanged, so a refused kind writes no point at all.
    for (const BandTypeCode type : {113, 119, 213, 219, 233}) {
        ResponseCurve curve;
        curve.fill(42.0f);
        EXPECT_FALSE(ComputeBandResponse(curve, 1000, type, 1.0f, 0.0f)) << type;
        for (std::size_t i = 0; i < curve.size(); ++i)
            ASSERT_EQ(curve[i], 42.0f) << "type " << type << ", grid point " << i;
    }
}

TEST(BandResponse, LargestQValuesAreDrawnNarrower) {
    struct Case {
        float q;
        float drawn;
    };
    // Only 102, 108, 114, 121 and 128 are redrawn narrower; 127.9, 98 and 1 pass unchanged.
    const Case cases[] = {
        {102.0f, 98.0f},  {108.0f, 100.0f}, {114.0f, 101.0f}, {121.0f, 102.0f},
        {128.0f, 103.0f}, {127.9f, 127.9f}, {98.0f, 98.0f},   {1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawnQ(c.q), c.drawn) << c.q;
        ResponseCurve drawn;
        // The reference is drawn at 994 Hz with the drawn Q; the request at 1000 Hz with the asked
        // Q must give the very same array.
        PeakingResponse(drawn, 994, c.drawn, 12.0f);
        EXPECT_EQ(Response(1000, PeakingBand, c.q, 12.0f), drawn) << c.q;
    }
}

// A record keeps its window between paints; every change of any field
// must still show, and a refused kind must not leave a stale window behind.
TEST(GraphBands, ARecordFollowsEveryChangeOfItsFields) {
    struct Step {
        BandTypeCode type;
        float hz;
        float q;
        float gain;
        bool computed;
    };
    // Each step changes one field or none from the step before; the second step repeats the first,
    // and the tenth asks for unknown kind 13, for which ComputeRecord must return false.
    const Step steps[] = {
        {PeakingBand, 1000.0f, 1.0f, 6.0f, true},     {PeakingBand, 1000.0f, 1.0f, 6.0f, true},
        {PeakingBand, 250.4f, 1.0f, 6.0f, true},      {PeakingBand, 250.4f, 1.0f, -3.0f, true},
        {PeakingBand, 250.4f, 4.0f, -3.0f, true},     {LowShelfBand, 250.4f, 4.0f, -3.0f, true},
        {HighShelfBand, 250.4f, 4.0f, -3.0f, true},   {HighPassBand + 3, 80.0f, 4.0f, 0.0f, true},
        {LowPassBand + 3, 80.0f, 4.0f, 0.0f, true},   {LowPassBand + 13, 80.0f, 4.0f, 0.0f, false},
        {LowPassBand + 3, 9000.0f, 4.0f, 0.0f, true}, {BypassedBand, 9000.0f, 4.0f, 0.0f, true},
    };
    GraphBands bands;
    const int record = 7;
    const auto r = static_cast<std::size_t>(record);
    // Starts zeroed and is redrawn only on steps expected to succeed, so after a refused step it
    // still holds the previous curve, as the record must.
    ResponseCurve expected{};
    for (const Step& step : steps) {
        bands.type[r] = step.type;
        bands.frequency[r] = step.hz;
        bands.q[r] = step.q;
        bands.gain[r] = step.gain;
        EXPECT_EQ(ComputeRecord(bands, record), step.computed) << step.type;
        // A refused kind leaves the last curve standing.
        if (step.computed)
            ComputeBandResponse(expected, static_cast<int>(std::lround(step.hz)), step.type, step.q,
                                step.gain);
        EXPECT_EQ(bands.response[r], expected)
            << step.type << " " << step.hz << " " << step.q << " " << step.gain;
    }
}

} // namespace
} // namespace kdsp::dsp
