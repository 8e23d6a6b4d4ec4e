#pragma once

#include "graph/drawing.h"
#include "graph/qt/drawn_spans.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <span>
#include <vector>

namespace kdsp::graph {

// The stroke of a curve's cardinal spline (CurvePenWidth, flat caps,
// round joins), kept as how much of each device pixel it covers, made in
// vertical strips of the picture. Qt's anti-aliasing rasteriser walks a
// whole outline again for every band of rows it has room for, so one
// outline across a large picture costs far more than the pixels it
// covers; a strip's outline is short. A strip is stroked and rasterised
// again only when a piece of the spline in it changes: dragging one band
// moves the curve in a few, and the spectrum's repaints move it in none,
// so most repaints only blend the kept coverage over the picture. Pieces
// wholly above or below the picture are left out (a steep filter sends
// the curve thousands of pixels below it).
class CurveOutline {
public:
    // The coverage for `points` (each point on the centre of its pixel) on
    // a picture of `size` logical pixels at `pixelRatio` device pixels
    // each, `deviceSize` in all.
    void update(std::span<const Point> points, QSize size, qreal pixelRatio, QSize deviceSize);
    // Paints `colour` over `picture` as the coverage says, as an
    // anti-aliased fill would, and marks in `drawn` the pixels it changed.
    void paint(QImage& picture, QRgb colour, DrawnSpans& drawn) const;

private:
    // The device pixels left..right of row y, their coverage from `at` on
    // in the strip's coverage.
    struct Run {
        int y;
        int left;
        int right;
        std::size_t at;
    };
    struct Strip {
        QRect clip;         // logical pixels, whole device pixels
        int deviceLeft = 0; // its device columns
        int deviceRight = -1;
        int firstPiece = 0; // the pieces stroked, first to last
        int lastPiece = -1;
        std::vector<Point> source; // the points those pieces are made from
        // How much of each pixel of the runs the stroke covers: 255 wholly.
        std::vector<Run> runs;
        std::vector<uchar> coverage;
    };

    void layStrips(QSize size, qreal pixelRatio, QSize deviceSize);
    // Fills `outline` into the scratch picture inside the clip of `strip`,
    // and takes the pixels covered from it into the strip, leaving it clear.
    // The outline lies between logical rows `top` and `bottom`.
    void rasterise(Strip& strip, const QPainterPath& outline, double top, double bottom);

    QSize size_;
    qreal ratio_ = 0;
    QSize deviceSize_;
    std::vector<Strip> strips_;
    // As wide as a strip and as high as the picture, clear between uses.
    QImage scratch_;
};

} // namespace kdsp::graph
