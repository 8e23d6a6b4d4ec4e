/*
 * Places an overlay curve, given as parallel frequency and level arrays, on the graph in
 * fractional pixels, skipping unusable pairs and holding y within half the graph's height beyond
 * either edge.
 */
#include "graph/overlay_points.h"

#include <algorithm>
#include <cmath>

namespace kdsp::graph {

std::vector<PointF> OverlayPoints(const GraphScale& scale, std::span<const double> hz,
                                  std::span<const double> db) {
    const std::size_t count = std::min(hz.size(), db.size());
    // For example, a height of 200 keeps y within −100..300. The max with 1 keeps the margin
    // positive for a zero height.
    const double margin = std::max(scale.height, 1) * 0.5;
    std::vector<PointF> points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Written as !(hz > 0), the test also drops a NaN frequency.
        if (!(hz[i] > 0.0) || !std::isfinite(hz[i]) || !std::isfinite(db[i]))
            continue;
        const double y = std::clamp(DbToY(scale, db[i]), -margin, scale.height + margin);
        points.push_back({FreqToX(scale, hz[i]), y});
    }
    return points;
}

} // namespace kdsp::graph
