#pragma once

#include "graph/drawing.h"

#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <span>
#include <vector>

class QColor;
class QPainter;

namespace kdsp::graph {

// The stroke of a curve's cardinal spline (CurvePenWidth, flat caps,
// round joins), kept as outlines of vertical strips of the picture, each
// filled inside its own clip. Qt's anti-aliasing rasteriser walks a whole
// outline again for every band of rows it has room for, so one outline
// across a large picture costs far more than the pixels it covers; a
// strip's outline is short. A strip is stroked again only when a piece of
// the spline in it changes: dragging one band moves the curve in a few.
// Pieces wholly above or below the picture are left out (a steep filter
// sends the curve thousands of pixels below it).
class CurveOutline {
public:
    // The outlines for `points` (each point on the centre of its pixel) on
    // a picture of `size` logical pixels at `pixelRatio` device pixels each.
    void update(std::span<const Point> points, QSize size, qreal pixelRatio);
    // Fills every strip in `colour`; `painter` is left without a clip.
    void fill(QPainter& painter, QColor colour) const;
    // Around each piece drawn, in logical pixels: what a fill may change.
    const std::vector<QRect>& areas() const { return areas_; }

private:
    struct Strip {
        QRect clip;         // logical pixels, whole device pixels
        int firstPiece = 0; // the pieces stroked, first to last
        int lastPiece = -1;
        std::vector<Point> source; // the points those pieces are made from
        QPainterPath outline;
    };

    void layStrips(QSize size, qreal pixelRatio);

    QSize size_;
    qreal ratio_ = 0;
    std::vector<Strip> strips_;
    std::vector<QRect> areas_;
};

} // namespace kdsp::graph
