#include "graph/curve_points.h"

#include "dsp/rounding.h"

#include <algorithm>
#include <cstddef>

namespace kdsp::graph {

CurvePoints SummedCurvePoints(const GraphScale& scale, const dsp::GraphBands& bands,
                              int recordCount, bool skipBypassed) {
    dsp::ResponseSum sum;
    dsp::SumResponses(bands, recordCount, skipBypassed, sum);
    CurvePoints points;
    for (std::size_t j = 0; j < points.size(); ++j) {
        const double x = static_cast<double>(j) * scale.width / dsp::ResponseGrid::Intervals;
        points[j] = Point{dsp::RoundToInt(x), dsp::RoundToInt(DbToY(scale, sum[j]))};
    }
    return points;
}

} // namespace kdsp::graph
