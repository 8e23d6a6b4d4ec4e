#pragma once

#include "graph/analyser_display.h"
#include "graph/coordinates.h"
#include "graph/drawing.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <span>
#include <vector>

namespace kdsp::graph {

// The picture of the response graph and the grid background it goes back
// to before each drawing, so curves and spectrum never repaint the grid.
//
// Straight lines are drawn the way the console always drew them: a pen of
// width w covers w pixels across, the last one on the line's coordinate
// (a 2-pixel line at y = 1 covers rows 0 and 1), and both ends are drawn.
class GraphCanvas {
public:
    // A new picture of `size` with the grid painted, also kept as the
    // background. Sizes below 2 x 2 pixels are taken as 2 x 2. Coordinates
    // stay in those (logical) pixels; the picture holds `pixelRatio` device
    // pixels for each, so curves are drawn at the screen's resolution and
    // straight lines cover whole logical pixels.
    void rebuild(QSize size, qreal pixelRatio = 1);
    // The background again, erasing whatever was drawn over it: only the
    // stretch of each row that was drawn on is copied back.
    void restore();

    const QImage& picture() const { return picture_; }
    const GraphScale& scale() const { return scale_; }

    // A spectrum display (SpectrumPen) over what is there.
    void drawSpectrum(const SpectrumDrawing& drawing);
    // The summed response: an anti-aliased cardinal spline through
    // `points`, each point on the centre of its pixel. The outline of the
    // stroke is kept for the next call with the same points (the spectrum
    // repaints the curve over its bars ten times a second).
    void drawCurve(std::span<const Point> points, QColor colour);

private:
    // The first device pixel of logical pixel `logical` (or the end of the
    // picture for one past the last).
    int device(int logical) const;
    // The device pixels that cover the logical pixels of `logical`.
    QRect deviceArea(QRect logical) const;
    void stroke(const Line& line, const Pen& pen);
    // Notes that the device pixels of `area` may differ from the background.
    void markDrawn(QRect area);
    // Draws `lines` at once when they all rise from the bottom edge; false,
    // drawing nothing, otherwise.
    bool fillColumns(const std::vector<Line>& lines, const Pen& pen);

    QImage picture_;
    QImage background_;
    GraphScale scale_;
    struct ColumnRun {
        int left;
        int count;
        int top;
    };
    QSize size_;                        // in logical pixels
    qreal ratio_ = 1;                   // device pixels per logical pixel
    std::vector<int> columnTops_;       // scratch of fillColumns, by logical column
    std::vector<int> deviceTops_;       // the same by device column
    std::vector<ColumnRun> columnRuns_; // scratch of fillColumns
    // Per row, the columns drawn on since the last restore (left > right
    // where none were), and the rows that have any.
    std::vector<int> drawnLeft_;
    std::vector<int> drawnRight_;
    int drawnTop_ = 0;
    int drawnBottom_ = -1;
    std::vector<Point> outlinePoints_; // what outline_ was stroked from
    QPainterPath outline_;
    std::vector<QRect> outlineAreas_; // around each piece of the outline
};

} // namespace kdsp::graph
