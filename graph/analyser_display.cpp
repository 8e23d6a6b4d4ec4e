/*
 * Turns the 2048 complex bins of the analyser's transform into the shapes its display draws. One
 * function builds each kind, and DrawSpectrum picks among them by the kind number. Every function
 * places a bin's frequency on x through the graph scale and its magnitude on y through LevelToY.
 * Vertical lines all rise from the bottom edge through Rising. Bin k stands at k × 23.4375 Hz,
 * held at 10 Hz at the low end.
 */
#include "graph/analyser_display.h"

#include "dsp/rounding.h"
#include "graph/analyser_levels.h"

#include <algorithm>
#include <cstddef>

namespace kdsp::graph {

namespace {

using dsp::RoundToInt;

constexpr double LowestGraphHz = 10.0;

// Magnitude of the bin nearest the frequency under pixel column x; a bin
// past the end (never reached at the sizes drawn) reads the last one.
double LevelUnder(const GraphScale& scale, std::span<const dsp::Complex> bins, double x) {
    // For example, a column at 1000 Hz gives 1000 / 23.4375 = 42.67, which rounds to bin 43. The
    // clamp catches negative bins as well as bins past the end.
    const int bin = RoundToInt(XToFreq(scale, x) / BinHz);
    const auto last = static_cast<int>(bins.size()) - 1;
    return dsp::Abs(bins[static_cast<std::size_t>(std::clamp(bin, 0, last))]);
}

// The graph starts at 10 Hz: the DC bin, below it, stands at its left edge.
double BinX(const GraphScale& scale, int bin) {
    // Bin 0 (0 Hz) is drawn at 10 Hz, while bin 1 sits at its own 23.4375 Hz.
    return FreqToX(scale, std::max(BinHz * bin, LowestGraphHz));
}

// A vertical line from the bottom edge (y = height) up to the rounded level.
Line Rising(int x, int height, double y) {
    return Line{{x, height}, {x, RoundToInt(y)}};
}

} // namespace

std::vector<Point> SpectrumPolyline(const GraphScale& scale, bool lowTrigger,
                                    std::span<const dsp::Complex> bins) {
    std::vector<Point> points;
    // At most 1023 points, for bins 0..1022, and fewer for a shorter span.
    const int count = std::min<int>(SpectrumHigh, static_cast<int>(bins.size()));
    for (int k = 0; k < count; ++k) {
        const double level = dsp::Abs(bins[static_cast<std::size_t>(k)]);
        points.push_back(
            {RoundToInt(BinX(scale, k)), RoundToInt(LevelToY(scale, lowTrigger, level))});
    }
    return points;
}

std::vector<Line> SpectrumColumns(const GraphScale& scale, bool lowTrigger,
                                  std::span<const dsp::Complex> bins) {
    std::vector<Line> lines;
    if (bins.empty())
        return lines;
    // Columns run from 0 to width inclusive, so there are width + 1 lines.
    for (int x = 0; x <= scale.width; ++x) {
        const double y = LevelToY(scale, lowTrigger, LevelUnder(scale, bins, x));
        lines.push_back(Rising(x, scale.height, y));
    }
    return lines;
}

std::vector<Line> SpectrumBars(const GraphScale& scale, bool lowTrigger,
                               std::span<const dsp::Complex> bins) {
    std::vector<Line> lines;
    // For example, a width of 600 gives bars 5 pixels apart. Widths under 120 give a pitch of 0
    // and no bars.
    const int pitch = scale.width / 120;
    if (pitch == 0 || bins.empty())
        return lines;
    // A weight shortens a bar towards the floor, so silence stays flat.
    const double floor = LevelToY(scale, lowTrigger, 0.0);
    // `y` carries from column to column, so every column of a bar repeats the level chosen at its
    // first column.
    double y = scale.height;
    for (int x = 0; x <= scale.width; ++x) {
        // With a pitch of 5, columns 0..2 of each bar take the bar's level and columns 3..4 fall
        // to the bottom edge, becoming zero-length lines that leave a gap. With a pitch of 1 there
        // is no gap.
        const int r = x % pitch;
        if (r == 0) {
            // The bar reads the bin under its middle column, pitch / 2 + x.
            y = LevelToY(scale, lowTrigger, LevelUnder(scale, bins, pitch / 2 + x));
            const auto bar = static_cast<std::size_t>(x / pitch);
            if (bar < BarWeights.size())
                y = floor - (floor - y) * BarWeights[bar];
        } else if (r > pitch - 3) {
            y = scale.height;
        }
        lines.push_back(Rising(x, scale.height, y));
    }
    return lines;
}

std::vector<Line> SpectrumBinLines(const GraphScale& scale, bool lowTrigger,
                                   std::span<const dsp::Complex> bins) {
    std::vector<Line> lines;
    // Up to 1024 lines, for bins 0..1023.
    const int count = std::min<int>(SpectrumHigh + 1, static_cast<int>(bins.size()));
    for (int e = 0; e < count; ++e) {
        const double level = dsp::Abs(bins[static_cast<std::size_t>(e)]);
        lines.push_back(
            Rising(RoundToInt(BinX(scale, e)), scale.height, LevelToY(scale, lowTrigger, level)));
    }
    return lines;
}

SpectrumDrawing DrawSpectrum(const GraphScale& scale, int kind, bool lowTrigger,
                             std::span<const dsp::Complex> bins) {
    SpectrumDrawing drawing;
    switch (kind) {
    case static_cast<int>(SpectrumKind::Hidden):
        break;
    case static_cast<int>(SpectrumKind::Polyline):
        drawing.polyline = SpectrumPolyline(scale, lowTrigger, bins);
        break;
    case static_cast<int>(SpectrumKind::Columns):
        drawing.lines = SpectrumColumns(scale, lowTrigger, bins);
        break;
    case static_cast<int>(SpectrumKind::Bars):
        drawing.lines = SpectrumBars(scale, lowTrigger, bins);
        break;
    // Every number outside 0..3, negatives included, lands here.
    default:
        drawing.lines = SpectrumBinLines(scale, lowTrigger, bins);
        break;
    }
    return drawing;
}

} // namespace kdsp::graph
