// Where an extra curve lies on the graph: on the graph's own axes, with
// what cannot be drawn left out and what lies far off held near the edge.
#include "graph/overlay_points.h"

#include <gtest/gtest.h>
#include <limits>

namespace kdsp::graph {
namespace {

// Same design size as the other graph tests, so x and y can be checked against FreqToX and DbToY
// of one scale.
const GraphScale Scale = ScaleForImage(883, 268);
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(OverlayPoints, FollowTheGraphsAxes) {
    const std::vector<double> hz{20.0, 1000.0, 20000.0};
    const std::vector<double> db{-24.0, 0.0, 12.0};
    const auto points = OverlayPoints(Scale, hz, db);
    // One point per input pair, in order, placed exactly where the graph's own conversions put it.
    ASSERT_EQ(points.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(points[i].x, FreqToX(Scale, hz[i]));
        EXPECT_DOUBLE_EQ(points[i].y, DbToY(Scale, db[i]));
    }
}

TEST(OverlayPoints, LeaveOutWhatCannotBeDrawnAndHoldTheRestNearTheEdge) {
    struct Case {
        const char* name;
        double hz;
        double db;
        bool kept;
        double y; // when kept
    };
    // Zero, negative, NaN or infinite frequencies and non-finite levels drop the point. Finite
    // levels far off are kept and clamped to half the picture height past an edge: 268 / 2 = 134,
    // so y = 268 + 134 below and y = -134 above.
    const Case cases[] = {
        {"zero frequency", 0.0, 0.0, false, 0},
        {"negative frequency", -50.0, 0.0, false, 0},
        {"frequency not a number", Nan, 0.0, false, 0},
        {"infinite frequency", Inf, 0.0, false, 0},
        {"level not a number", 1000.0, Nan, false, 0},
        {"infinite level", 1000.0, -Inf, false, 0},
        {"far below", 1000.0, -400.0, true, 268 + 134},
        {"far above", 1000.0, 1e12, true, -134},
    };
    for (const Case& c : cases) {
        const std::vector<double> hz{c.hz};
        const std::vector<double> db{c.db};
        const auto points = OverlayPoints(Scale, hz, db);
        ASSERT_EQ(points.size(), c.kept ? 1u : 0u) << c.name;
        if (c.kept) {
            EXPECT_DOUBLE_EQ(points[0].y, c.y) << c.name;
        }
    }
}

// Pairs are counted up to the shorter list, whichever argument that is, so three frequencies with
// one level give one point and so does the swap.
TEST(OverlayPoints, TakeOnlyThePairsBothListsHold) {
    const std::vector<double> hz{100.0, 200.0, 300.0};
    const std::vector<double> db{1.0};
    EXPECT_EQ(OverlayPoints(Scale, hz, db).size(), 1u);
    EXPECT_EQ(OverlayPoints(Scale, db, hz).size(), 1u);
}

} // namespace
} // namespace kdsp::graph
