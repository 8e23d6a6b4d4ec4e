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
    // stretch of each row that was drawn on is copied back. The copy is
    // made by the next drawing, which copies the rows it covers itself
    // while they are in the cache (spectrum bars cover most of a large
    // picture).
    void restore();

    // The picture with any restore asked for made.
    const QImage& picture() const {
        finishRestore();
        return picture_;
    }
    const GraphScale& scale() const { return scale_; }

    // A spectrum display (SpectrumPen) over what is there.
    void drawSpectrum(const SpectrumDrawing& drawing);
    // The summed response: an anti-aliased cardinal spline through
    // `points`, each point on the centre of its pixel. The outline of the
    // stroke is kept for the next call with the same points (the spectrum
    // repaints the curve over its bars ten times a second).
    void drawCurve(std::span<const Point> points, QColor colour);
    // An extra curve over what is there: an anti-aliased polyline through
    // `points` (fractional pixels), dashed or solid; what lies outside the
    // picture is cut off.
    void drawOverlay(std::span<const PointF> points, QColor colour, bool dashed);

private:
    // The first device pixel of logical pixel `logical` (or the end of the
    // picture for one past the last).
    int device(int logical) const;
    // The device pixels that cover the logical pixels of `logical`.
    QRect deviceArea(QRect logical) const;
    void stroke(const Line& line, const Pen& pen);
    // Notes that the device pixels of `area` may differ from the background.
    void markDrawn(QRect area);
    // Makes the restore asked for: of device row `y`, or of every row.
    void restoreRow(int y) const;
    void finishRestore() const;
    // Draws `lines` at once when they all rise from the bottom edge; false,
    // drawing nothing, otherwise.
    bool fillColumns(const std::vector<Line>& lines, const Pen& pen);

    // Restoring is left to the next drawing or look at the picture.
    mutable QImage picture_;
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
    // The same for the pixels a restore was asked for and not yet made.
    mutable std::vector<int> staleLeft_;
    mutable std::vector<int> staleRight_;
    mutable int staleTop_ = 0;
    mutable int staleBottom_ = -1;
    std::vector<Point> outlinePoints_; // what outline_ was stroked from
    QPainterPath outline_;
    std::vector<QRect> outlineAreas_; // around each piece of the outline
};

} // namespace kdsp::graph
