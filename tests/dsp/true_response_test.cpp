#include "dsp/true_response.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kdsp::dsp {
namespace {

TEST(TrueResponse, SumOfRecordsIsTheRealFiltersOnTheGrid) {
    GraphBands bands;
    bands.type[0] = PeakingBand;
    bands.frequency[0] = 1000.0f;
    bands.q[0] = 2.0f;
    bands.gain[0] = 6.0f;
    bands.type[1] = HighShelfBand;
    bands.frequency[1] = 8000.0f;
    bands.q[1] = 1.0f;
    bands.gain[1] = -4.0f;
    bands.type[2] = HighPassBand + 9;
    bands.frequency[2] = 80.0f;
    bands.type[3] = LowPassBand + 15; // unknown kind: adds nothing
    bands.frequency[3] = 80.0f;
    ResponseSum sum;
    SumTrueResponses(bands, 4, true, sum);
    for (int i = 0; i < ResponseGrid::Points; i += 7) {
        const double hz = IndexToFreq(i);
        const double expected = BandGainDb(PeakingBand, 1000.0, 2.0, 6.0, hz) +
                                BandGainDb(HighShelfBand, 8000.0, 1.0, -4.0, hz) +
                                CrossoverGainDb(9, false, 80.0, hz);
        EXPECT_NEAR(sum[static_cast<std::size_t>(i)], expected, 1e-9) << "grid point " << i;
    }
}

// Where the drawn and the real curve part: at low frequencies they agree
// at the band's centre, near the top the real bell is cramped.
TEST(TrueResponse, AgreesWithTheDrawnCurveAtTheCentreOfALowBand) {
    ResponseCurve drawn, real;
    ASSERT_TRUE(ComputeBandResponse(drawn, 994, PeakingBand, 1.0f, 12.0f));
    ASSERT_TRUE(TrueBandResponse(real, PeakingBand, 994.0, 1.0, 12.0));
    EXPECT_NEAR(real[273], drawn[273], 0.05);
    ResponseCurve before = real;
    EXPECT_FALSE(TrueBandResponse(real, HighPassBand + 13, 994.0, 1.0, 0.0));
    EXPECT_EQ(real, before);
}

} // namespace
} // namespace kdsp::dsp
