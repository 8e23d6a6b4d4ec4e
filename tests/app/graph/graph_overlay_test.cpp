// Extra curves on the graph: drawn on its axes under the EQ curve, hidden,
// replaced and removed without a trace, and safe with levels far off it.
#include "graph/coordinates.h"
#include "tests/app/graph/graph_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kdsp::test {
namespace {

// Pure blue, with red at 0 and blue at 255, far from the orange EQ curve, so ColumnsIn can tell
// the overlay apart by colour alone.
const QColor OverlayBlue(0, 90, 255);

// Points start at 20 Hz and grow by a tenth each step while at or below 20 kHz: 73 points, the
// last near 19.1 kHz, all at the one level.
OverlayCurve Flat(double db, QColor colour = OverlayBlue) {
    OverlayCurve curve;
    for (double hz = 20.0; hz <= 20000.0; hz *= 1.1) {
        curve.hz.push_back(hz);
        curve.db.push_back(db);
    }
    curve.colour = colour;
    return curve;
}

int RowOf(const GraphController& graph, double db) {
    return static_cast<int>(std::lround(graph::DbToY(graph.canvas().scale(), db)));
}

// Columns between 100 Hz and 10 kHz with a pixel of `colour` (or of it
// anti-aliased over the background) within a pixel of `row`.
int ColumnsIn(const GraphController& graph, int row, QColor colour) {
    // A pixel matches when the gap between the wanted colour's strongest and weakest channels
    // keeps more than two thirds of its size; for OverlayBlue that is blue minus red above 170
    // (255 * 2 / 3 in integers), which a half-blended edge pixel passes and orange or any grey
    // fails.
    const auto near = [&](QColor c) {
        const auto cast = [](QColor x) { return std::array{x.red(), x.green(), x.blue()}; };
        const auto want = cast(colour);
        const auto got = cast(c);
        // The colour's strongest channel leads the weakest by most of its lead.
        const auto hi = static_cast<std::size_t>(std::ranges::max_element(want) - want.begin());
        const auto lo = static_cast<std::size_t>(std::ranges::min_element(want) - want.begin());
        return got[hi] - got[lo] > (want[hi] - want[lo]) * 2 / 3;
    };
    const graph::GraphScale& scale = graph.canvas().scale();
    int count = 0;
    for (int x = static_cast<int>(graph::FreqToX(scale, 100.0));
         x < static_cast<int>(graph::FreqToX(scale, 10000.0)); ++x) {
        // Three rows are searched so a line rounded onto a neighbouring row still counts; the OR
        // stops reading pixels once one matches.
        bool found = false;
        for (int y = row - 1; y <= row + 1; ++y)
            found = found || near(graph.canvas().picture().pixelColor(x, y));
        count += found;
    }
    return count;
}

TEST_F(GraphTest, OverlayIsDrawnOnTheGraphsAxesUntilHiddenOrRemoved) {
    GraphOverlays& overlays = graph->overlays();
    const int row = RowOf(*graph, 6.0);
    const int span = static_cast<int>(graph::FreqToX(graph->canvas().scale(), 10000.0) -
                                      graph::FreqToX(graph->canvas().scale(), 100.0));
    // No blue lies near +6 dB before any overlay, so every later count comes from the overlay.
    ASSERT_EQ(ColumnsIn(*graph, row, OverlayBlue), 0);

    overlays.set("measured", Flat(6.0));
    settle();
    // Nine tenths of the span leaves room for columns where the line is covered or falls outside
    // the three rows.
    EXPECT_GT(ColumnsIn(*graph, row, OverlayBlue), span * 9 / 10) << "a line at +6 dB";

    overlays.setVisible("measured", false);
    settle();
    EXPECT_EQ(ColumnsIn(*graph, row, OverlayBlue), 0) << "hidden";

    overlays.setVisible("measured", true);
    // Visibility is restored before the replacement, so an empty +6 dB row shows the old curve
    // left the picture rather than being hidden.
    overlays.set("measured", Flat(-6.0));
    settle();
    EXPECT_EQ(ColumnsIn(*graph, row, OverlayBlue), 0) << "replaced: the old line is gone";
    EXPECT_GT(ColumnsIn(*graph, RowOf(*graph, -6.0), OverlayBlue), span * 9 / 10);
    // Setting an existing name replaces its curve instead of adding a second.
    ASSERT_EQ(overlays.curves().size(), 1u);

    overlays.remove("measured");
    settle();
    EXPECT_EQ(ColumnsIn(*graph, RowOf(*graph, -6.0), OverlayBlue), 0) << "removed";
    EXPECT_TRUE(overlays.curves().empty());
}

TEST_F(GraphTest, EqCurveStaysOnTopOfAnOverlayAlongIt) {
    graph->overlays().set("measured", Flat(0.0));
    settle();
    const int row = RowOf(*graph, 0.0);
    int blue = 0;
    // Only exact OverlayBlue pixels count here, so anti-aliased edges are not found; any exact one
    // on the 0 dB row between columns 100 and 799 would mean the overlay was painted over the
    // curve.
    for (int x = 100; x < 800; ++x)
        blue += graph->canvas().picture().pixelColor(x, row) == OverlayBlue;
    EXPECT_EQ(blue, 0) << "the orange curve covers the blue line's middle";
}

TEST_F(GraphTest, OverlayOfLevelsOffTheGraphOrNotNumbersDrawsWithoutHarm) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    OverlayCurve curve;
    // Zero, negative and NaN frequencies with infinite, NaN and huge levels; passing means
    // painting returns and the picture keeps its size.
    curve.hz = {0.0, -5.0, nan, 20.0, 100.0, 1000.0, 5000.0, 20000.0, 1e9};
    curve.db = {0.0, 0.0, 0.0, -300.0, inf, 1e12, nan, -1e12, 3.0};
    curve.colour = OverlayBlue;
    graph->overlays().set("wild", curve);
    settle();
    EXPECT_EQ(graph->canvas().picture().size(), QSize(883, 268));
    // Three frequencies against nine levels; nothing is asserted, the settle only has to return.
    curve.hz.resize(3); // fewer frequencies than levels
    graph->overlays().set("wild", curve);
    settle();
}

} // namespace
} // namespace kdsp::test
