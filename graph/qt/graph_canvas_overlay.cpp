/*
 * Draws a solid or dashed polyline onto the canvas picture and reports the pixels it touched to
 * markDrawn, padded to cover the pen's reach. finishRestore runs first, even for a line too short
 * to draw.
 */
#include "graph/qt/graph_canvas.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <cmath>

namespace kdsp::graph {

namespace {

constexpr qreal OverlayPenWidth = 1.5;

} // namespace

void GraphCanvas::drawOverlay(std::span<const PointF> points, QColor colour, bool dashed) {
    finishRestore();
    if (points.size() < 2)
        return;
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(points.size()));
    for (const PointF& p : points)
        line.append(QPointF(p.x, p.y));
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRect(QPoint(0, 0), size_));
    painter.translate(0.5, 0.5);
    QPen pen(colour, OverlayPenWidth, dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap,
             Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPolyline(line);
    // The pen, the half-pixel shift and the anti-aliased edge around the
    // line's bounds.
    const QRectF bounds = line.boundingRect();
    // With bounds from x 10.2 to 20.7, the marked columns run from 7 to 24. floor and ceil round
    // outward, then three pixels are added on each side.
    const QRect area(QPoint(static_cast<int>(std::floor(bounds.left())) - 3,
                            static_cast<int>(std::floor(bounds.top())) - 3),
                     QPoint(static_cast<int>(std::ceil(bounds.right())) + 3,
                            static_cast<int>(std::ceil(bounds.bottom())) + 3));
    markDrawn(deviceArea(area));
}

} // namespace kdsp::graph
