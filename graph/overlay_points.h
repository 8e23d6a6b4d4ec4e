#pragma once

#include "graph/coordinates.h"
#include "graph/drawing.h"

#include <span>
#include <vector>

namespace kdsp::graph {

// Where a curve of levels in dB at frequencies in Hz lies on the graph:
// one point per frequency, in the graph's fractional pixels. Pairs without
// a positive, finite frequency or a finite level are left out; levels far
// off the graph are held a little beyond its edge, so the line leaves the
// picture without reaching coordinates a painter cannot take.
std::vector<PointF> OverlayPoints(const GraphScale& scale, std::span<const double> hz,
                                  std::span<const double> db);

} // namespace kdsp::graph
