#pragma once

#include "graph/analyser_display.h"
#include "graph/coordinates.h"
#include "graph/drawing.h"
#include "graph/qt/curve_outline.h"
#include "graph/qt/drawn_spans.h"

#include <QColor>
#include <QImage>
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
    // made by the next drawing; spectrum bars that come next change only
    // the pixels between the old bars' tops and their own.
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
    // stroke is kept for the next call, and only where the points changed
    // is it made anew (the spectrum repaints the curve over its bars ten
    // times a second; a drag moves it around one band).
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
    // Device row `y` of the background.
    const QRgb* backgroundRow(int y) const;
    void stroke(const Line& line, const Pen& pen);
    // Notes that the device pixels of `area` may differ from the background.
    void markDrawn(QRect area);
    // Makes the restore asked for: the bars and the other marks.
    void finishRestore() const;
    // Draws `lines` at once when they all rise from the bottom edge; false,
    // drawing nothing, otherwise.
    bool fillColumns(const std::vector<Line>& lines, const Pen& pen);
    // Makes the restore asked for of what is not bars, putting back the
    // bars of deviceTops_ where they reach.
    void restoreAroundBars(QRgb colour);
    // Turns the bars of barTops_ into those of deviceTops_.
    void moveBars(QRgb colour);
    void removeBars() const;
    // Paints barChanges_.
    void changeBarPixels(QRgb colour) const;

    // Restoring is left to the next drawing or look at the picture.
    mutable QImage picture_;
    QImage background_;        // the grid's distinct rows, one per run of equal rows
    std::vector<int> sameRow_; // by device row: its row of background_
    GraphScale scale_;
    QSize size_;                  // in logical pixels
    qreal ratio_ = 1;             // device pixels per logical pixel
    std::vector<int> columnTops_; // scratch of fillColumns, by logical column
    std::vector<int> deviceTops_; // the same by device column
    // The top of the bars in each device column of the picture (its height
    // where there are none), and whether a restore asked for them to go.
    // The bars are kept apart from the other marks: the next bars change
    // only where their tops differ.
    mutable std::vector<int> barTops_;
    mutable bool barsStale_ = false;
    // Neighbouring columns whose rows top..bottom - 1 become bar (fill) or
    // background; scratch of the bar drawing.
    struct BarChange {
        int left;
        int count;
        int top;
        int bottom;
        bool fill;
    };
    mutable std::vector<BarChange> barChanges_;
    mutable std::vector<BarChange> activeChanges_;
    // The device pixels drawn on since the last restore, other than bars,
    // and those a restore was asked for and not yet made.
    DrawnSpans drawn_;
    mutable DrawnSpans stale_;
    CurveOutline curve_;
};

} // namespace kdsp::graph
