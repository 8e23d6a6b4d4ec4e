#include "graph/curve_points.h"
#include "graph/grid.h"
#include "graph/qt/graph_canvas.h"

#include <QColor>
#include <cmath>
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

TEST(GraphCanvas, RestoreErasesWhatWasDrawn) {
    GraphCanvas canvas = Design();
    const QImage grid = canvas.picture().copy();
    SpectrumDrawing drawing;
    drawing.lines.push_back({{400, 268}, {400, 10}});
    drawing.polyline = {{0, 0}, {500, 200}};
    canvas.drawSpectrum(drawing);
    const std::vector<Point> curve{{0, 50}, {400, 100}, {882, 60}};
    canvas.drawCurve(curve, QColor(255, 102, 0));
    ASSERT_NE(canvas.picture(), grid);
    canvas.restore();
    EXPECT_EQ(canvas.picture(), grid);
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
