#include "dsp/graph_band.h"
#include "graph/curve_points.h"
#include "graph/grid.h"
#include "graph/qt/graph_canvas.h"
#include "graph/spline.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace kdsp::graph {
namespace {

QRgb Of(Rgb c) {
    return qRgb(c.r, c.g, c.b);
}

GraphCanvas Design() {
    GraphCanvas canvas;
    canvas.rebuild(QSize(883, 268));
    return canvas;
}

// Pixels of the grid where its lines lie; two-pixel lines cover the pixel
// before their coordinate as well.
TEST(GraphCanvas, GridPixels) {
    const GraphCanvas canvas = Design();
    struct Case {
        int x, y;
        Rgb colour;
    };
    const Case cases[] = {
        {300, 60, FieldColour},      // inside a cell
        {300, 89, MajorLineColour},  // 0 dB
        {300, 111, MinorLineColour}, // -3 dB at 111.25
        {300, 0, MajorLineColour},   // top border at y = 1 covers rows 0 and 1
        {300, 1, MajorLineColour},   {300, 2, FieldColour},
        {300, 266, MajorLineColour},                              // bottom border at y = 267
        {300, 267, MajorLineColour}, {522, 150, MajorLineColour}, // 1 kHz at 522.5
        {521, 150, MajorLineColour}, {523, 150, FieldColour},
        {0, 150, MajorLineColour},   // left border
        {862, 150, MinorLineColour}, // 20 kHz at 862.3
        {882, 150, MinorLineColour}, // right border
    };
    for (const Case& c : cases)
        EXPECT_EQ(canvas.picture().pixel(c.x, c.y), Of(c.colour)) << c.x << "," << c.y;
}

// A curve that swings by a pixel a point, as a steep band draws at the
// design width; the spline overshoots between such points.
std::vector<Point> Wiggle(int width, int height) {
    std::vector<Point> points;
    for (int j = 0; j < 462; ++j) {
        const double swing = j % 40 < 4 ? height * 0.4 * (j % 2) : 0.0;
        points.push_back(
            {j * width / 462,
             static_cast<int>(height * 0.3 + height * 0.2 * std::sin(j / 25.0) + swing)});
    }
    return points;
}

// Only what was drawn is copied back: whatever is drawn, and however often
// between two restores, none of it may stay behind.
TEST(GraphCanvas, RestoreErasesWhatWasDrawn) {
    GraphCanvas canvas = Design();
    const QImage grid = canvas.picture().copy();
    SpectrumDrawing bars;
    bars.lines.push_back({{400, 268}, {400, 10}});
    SpectrumDrawing slanted; // neither on the bottom edge nor straight
    slanted.lines.push_back({{10, 20}, {300, 250}});
    slanted.polyline = {{0, 0}, {500, 200}, {882, 267}};
    const std::vector<Point> edges{{0, 0}, {400, 267}, {882, 0}};
    const QColor orange(255, 102, 0);

    for (int cycle = 0; cycle < 2; ++cycle) {
        canvas.drawSpectrum(bars);
        canvas.drawCurve(Wiggle(883, 268), orange);
        canvas.drawSpectrum(slanted);
        canvas.drawCurve(edges, orange);
        ASSERT_NE(canvas.picture(), grid);
        canvas.restore();
        EXPECT_EQ(canvas.picture(), grid) << cycle;
    }
    canvas.drawCurve(Wiggle(883, 268), orange); // the kept outline
    canvas.restore();
    EXPECT_EQ(canvas.picture(), grid);
}

// The drawing that follows a restore copies the background back itself,
// the bars row by row as they fill: the picture is what the same drawing
// gives on a clean grid, whatever the rows held before and whether the
// bars reach higher or lower than what they cover.
TEST(GraphCanvas, DrawingAfterARestoreIsDrawingOnTheGrid) {
    SpectrumDrawing low, high;
    low.lines = {{{100, 268}, {100, 200}}, {{600, 268}, {600, 220}}};
    high.lines = {{{50, 268}, {50, 20}}, {{400, 268}, {400, 60}}, {{401, 268}, {401, 60}}};
    const QColor orange(255, 102, 0);
    for (const SpectrumDrawing* before : {&low, &high}) {
        for (const SpectrumDrawing* after : {&low, &high}) {
            GraphCanvas clean = Design();
            clean.drawSpectrum(*after);
            clean.drawCurve(Wiggle(883, 268), orange);

            GraphCanvas canvas = Design();
            canvas.drawSpectrum(*before);
            canvas.drawCurve(Wiggle(883, 200), orange);
            canvas.restore();
            canvas.drawSpectrum(*after);
            canvas.drawCurve(Wiggle(883, 268), orange);
            EXPECT_EQ(canvas.picture(), clean.picture())
                << (before == &low ? "low" : "high") << " then "
                << (after == &low ? "low" : "high");
        }
    }
}

// Bars drawn with no restore before them go over what is there, the old
// bars and the curve drawn since, as a painter would paint them; a
// restore then takes away both bars.
TEST(GraphCanvas, BarsDrawnOverCoverWhatIsThere) {
    SpectrumDrawing low, high;
    low.lines = {{{100, 268}, {100, 200}}, {{600, 268}, {600, 150}}};
    high.lines = {{{100, 268}, {100, 120}}, {{400, 268}, {400, 60}}};
    const QColor orange(255, 102, 0);
    GraphCanvas canvas = Design();
    const QImage grid = canvas.picture().copy();
    canvas.drawSpectrum(low);
    canvas.drawCurve(Wiggle(883, 268), orange);
    QImage expected = canvas.picture().copy();
    {
        QPainter painter(&expected);
        for (const Line& line : high.lines)
            painter.fillRect(QRect(QPoint(line.from.x - 1, line.to.y), QPoint(line.from.x, 267)),
                             QColor(Of(SpectrumPen.colour)));
    }
    canvas.drawSpectrum(high);
    EXPECT_EQ(canvas.picture(), expected);
    canvas.restore();
    EXPECT_EQ(canvas.picture(), grid);
}

// The window is resized both ways while curves are drawn.
TEST(GraphCanvas, RestoreAfterARebuildToAnotherSize) {
    GraphCanvas canvas;
    canvas.rebuild(QSize(50, 20));
    const QColor orange(255, 102, 0);
    for (const QSize size : {QSize(120, 40), QSize(883, 268), QSize(300, 100)}) {
        canvas.drawCurve(Wiggle(canvas.picture().width(), canvas.picture().height()), orange);
        canvas.rebuild(size);
        const QImage grid = canvas.picture().copy();
        canvas.drawCurve(Wiggle(size.width(), size.height()), orange);
        canvas.restore();
        EXPECT_EQ(canvas.picture(), grid) << size.width();
    }
}

// The stroke of `points` painted with a plain QPainter pen, as the console
// always drew the curve.
QImage StrokedSpline(const QImage& grid, const std::vector<Point>& points, QColor colour) {
    QImage expected = grid.copy();
    QPainterPath path(QPointF(points[0].x, points[0].y));
    for (const BezierPiece& piece : CardinalSpline(points, CurveTension))
        path.cubicTo(piece.control1.x, piece.control1.y, piece.control2.x, piece.control2.y,
                     piece.end.x, piece.end.y);
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0.5, 0.5);
    QPen pen(colour, CurvePenWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPath(path);
    return expected;
}

// The largest difference of a colour channel between two pictures.
int WorstShade(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* want = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = row[x], q = want[x];
            if (p != q)
                worst = std::max({worst, std::abs(qRed(p) - qRed(q)),
                                  std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

// A summed response as a drag makes it: a steep high-pass that sends the
// curve far below the picture, and one band at `hz` with `q` whose gain is
// `gain`.
std::vector<Point> PageCurve(const GraphScale& scale, float gain, double hz = 960, float q = 2.2f) {
    dsp::GraphBands bands;
    for (int i = 0; i < 8; ++i) {
        const auto r = static_cast<std::size_t>(i);
        bands.type[r] = dsp::PeakingBand;
        bands.frequency[r] = 60.0f * static_cast<float>((i + 1) * (i + 1));
        bands.q[r] = 0.7f + 0.5f * static_cast<float>(i % 4);
        bands.gain[r] = static_cast<float>(i % 5) * 2.0f - 4.0f;
    }
    bands.gain[3] = gain;
    bands.frequency[3] = static_cast<float>(hz);
    bands.q[3] = q;
    bands.type[8] = dsp::HighPassBand + 9;
    bands.frequency[8] = 80.0f;
    for (int r = 0; r <= 8; ++r)
        dsp::ComputeRecord(bands, r);
    const CurvePoints points = SummedCurvePoints(scale, bands, 9, false);
    return {points.begin(), points.begin() + 462};
}

// The curve covers the pixels a 1.8-pixel pen with flat caps and round
// joins strokes along the spline, through the pixel centres, at the
// design size and on large screens, whether its coverage is made anew,
// kept from the previous call (in another colour too), or made anew only
// around a dragged band: also a narrow band at the picture's right edge,
// and one dragged across an edge between two strips of the stroke (48
// device pixels wide).
TEST(GraphCanvas, CurveIsTheStrokedSpline) {
    const QColor orange(255, 102, 0);
    const QColor blue(40, 90, 220);
    for (const QSize size : {QSize(883, 268), QSize(1920, 800), QSize(3840, 1600)}) {
        GraphCanvas canvas;
        canvas.rebuild(size);
        const QImage grid = canvas.picture().copy();
        const GraphScale& scale = canvas.scale();
        const auto at = [&](double x) { return XToFreq(scale, x); };
        struct Call {
            const char* what;
            std::vector<Point> points;
            QColor colour;
        };
        const Call calls[] = {
            {"wiggle", Wiggle(size.width(), size.height()), orange},
            {"wiggle kept", Wiggle(size.width(), size.height()), orange},
            {"wiggle kept, blue", Wiggle(size.width(), size.height()), blue},
            {"page", PageCurve(scale, 3.0f), orange},
            {"page dragged", PageCurve(scale, 9.0f), orange},
            {"page dragged back", PageCurve(scale, 3.0f), orange},
            {"narrow band at the edge", PageCurve(scale, 12.0f, at(size.width() - 3), 20), orange},
            {"narrow band left of a strip", PageCurve(scale, 12.0f, at(381), 20), orange},
            {"narrow band dragged across", PageCurve(scale, 12.0f, at(387), 20), orange},
            {"narrow band dragged down", PageCurve(scale, -12.0f, at(387), 20), orange},
        };
        for (const Call& call : calls) {
            canvas.restore();
            canvas.drawCurve(call.points, call.colour);
            // Anti-aliased edges may round a shade apart; nothing more.
            EXPECT_LE(WorstShade(canvas.picture(), StrokedSpline(grid, call.points, call.colour)),
                      8)
                << size.width() << " " << call.what;
        }
    }
}

TEST(GraphCanvas, FlatCurveCoversItsRowInFullColour) {
    GraphCanvas canvas = Design();
    const QImage grid = canvas.picture().copy();
    const dsp::GraphBands flat; // every response 0 dB
    const CurvePoints points = SummedCurvePoints(canvas.scale(), flat, 1, false);
    const QColor orange(255, 102, 0);
    canvas.drawCurve(std::span<const Point>(points.data(), 462), orange);
    for (int x = 4; x < 850; x += 7) {
        EXPECT_EQ(canvas.picture().pixel(x, 89), orange.rgb()) << x;
        EXPECT_NE(canvas.picture().pixel(x, 88), orange.rgb()) << x << " is blended only";
        EXPECT_EQ(canvas.picture().pixel(x, 86), grid.pixel(x, 86)) << x;
        EXPECT_EQ(canvas.picture().pixel(x, 92), grid.pixel(x, 92)) << x;
    }
}

TEST(GraphCanvas, SpectrumColumnsRiseFromTheBottom) {
    GraphCanvas canvas = Design();
    SpectrumDrawing drawing;
    drawing.lines.push_back({{400, 268}, {400, 100}});
    canvas.drawSpectrum(drawing);
    const QRgb blue = Of(SpectrumPen.colour);
    for (const int x : {399, 400}) {
        EXPECT_EQ(canvas.picture().pixel(x, 100), blue);
        EXPECT_EQ(canvas.picture().pixel(x, 267), blue);
        EXPECT_NE(canvas.picture().pixel(x, 99), blue);
    }
    EXPECT_NE(canvas.picture().pixel(401, 150), blue);
    EXPECT_NE(canvas.picture().pixel(398, 150), blue);
}

// On a screen of 1.5 or 2 device pixels per pixel the grid and the spectrum
// cover the same logical pixels as at 1 (the 1x picture scaled up, pixel
// for pixel), while the curve is drawn at the device's resolution: within
// some logical pixel along it the device pixels differ.
TEST(GraphCanvas, AtAHigherPixelRatioOnlyTheCurveGainsDetail) {
    const QSize size(300, 120);
    SpectrumDrawing spectrum;
    spectrum.lines = {{{100, 120}, {100, 40}}, {{101, 120}, {101, 70}}, {{250, 120}, {250, 90}}};
    const std::vector<Point> curve{{0, 100}, {150, 20}, {299, 90}};
    GraphCanvas plain;
    plain.rebuild(size);
    plain.drawSpectrum(spectrum);
    for (const qreal ratio : {1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        GraphCanvas fine;
        fine.rebuild(size, ratio);
        ASSERT_EQ(fine.picture().size(), (size.toSizeF() * ratio).toSize());
        EXPECT_EQ(fine.picture().devicePixelRatio(), ratio);
        fine.drawSpectrum(spectrum);
        // Logical pixel l covers the device pixels from floor(l x ratio) up
        // to the next one's first.
        const auto first = [ratio](int logical) {
            return static_cast<int>(std::floor(logical * ratio + 1e-9));
        };
        const auto logicalOf = [&](int device) {
            int logical = static_cast<int>(device / ratio);
            while (first(logical + 1) <= device)
                ++logical;
            while (first(logical) > device)
                --logical;
            return logical;
        };
        int differing = 0;
        for (int y = 0; y < fine.picture().height(); ++y)
            for (int x = 0; x < fine.picture().width(); ++x)
                differing +=
                    fine.picture().pixel(x, y) != plain.picture().pixel(logicalOf(x), logicalOf(y));
        EXPECT_EQ(differing, 0);

        fine.drawCurve(curve, QColor(255, 102, 0));
        const QImage& drawn = fine.picture();
        int detailed = 0; // device pixels unlike the rest of their logical pixel
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                detailed +=
                    drawn.pixel(x, y) != drawn.pixel(first(logicalOf(x)), first(logicalOf(y)));
        EXPECT_GT(detailed, 100);
    }
}

} // namespace
} // namespace kdsp::graph
