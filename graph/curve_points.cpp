/*
 * Builds the pixel points of a summed response curve: the dsp code sums either the drawn responses
 * or the true filter responses of the records into one grid, and both paths then share PointsOf
 * for placement.
 */
#include "graph/curve_points.h"

#include "dsp/rounding.h"
#include "dsp/true_response.h"

#include <algorithm>
#include <cstddef>

namespace kdsp::graph {

namespace {

CurvePoints PointsOf(const GraphScale& scale, const dsp::ResponseSum& sum) {
    CurvePoints points;
    for (std::size_t j = 0; j < points.size(); ++j) {
        // Grid point j sits at j × width / Intervals, so the points are evenly spread across the
        // width, and its dB value is placed on y by DbToY.
        const double x = static_cast<double>(j) * scale.width / dsp::ResponseGrid::Intervals;
        points[j] = Point{dsp::RoundToInt(x), dsp::RoundToInt(DbToY(scale, sum[j]))};
    }
    return points;
}

} // namespace

CurvePoints SummedCurvePoints(const GraphScale& scale, const dsp::GraphBands& bands,
                              int recordCount, bool skipBypassed) {
    dsp::ResponseSum sum;
    dsp::SumResponses(bands, recordCount, skipBypassed, sum);
    return PointsOf(scale, sum);
}

CurvePoints SummedTrueCurvePoints(const GraphScale& scale, const dsp::GraphBands& bands,
                                  int recordCount, bool skipBypassed) {
    dsp::ResponseSum sum;
    dsp::SumTrueResponses(bands, recordCount, skipBypassed, sum);
    return PointsOf(scale, sum);
}

} // namespace kdsp::graph
