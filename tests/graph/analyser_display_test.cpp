/*
 * Checks the analyser's spectrum path from captured bytes to drawn geometry. SpectrumTransform
 * turns up to 1024 unsigned 8-bit samples into 2048 complex bins, and LevelToY maps a level to a
 * row of the design scale. SpectrumBinLines, SpectrumPolyline, SpectrumColumns, SpectrumBars and
 * DrawSpectrum turn those bins into lines or points. SpectrumCadence decides on which tick the
 * transform runs and on which the result is painted. Expected pixels put the silent floor at row
 * 266, and lines rise from row 268.
 */
#include "dsp/real_fft.h"
#include "graph/analyser_display.h"
#include "graph/analyser_levels.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace kdsp::graph {
namespace {

// Every expected row and column below is worked out for this 883 by 268 image; a scale of any
// other size moves them all.
const GraphScale Design = ScaleForImage(883, 268);

TEST(SpectrumLevels, LevelToRow) {
    struct Case {
        bool lowTrigger;
        double level;
        double y;
    };
    // Rows grow downwards: levels of 120 and more reach the top row 1.88, and levels at or below
    // the floor land on 266. With lowTrigger the same level 1 sits higher, at 174.8 instead of
    // 215.4.
    const Case cases[] = {
        {false, 120, 1.88}, {false, 500, 1.88}, // limited to 120
        {false, 1, 215.4},  {false, 0.1, 266},  // below the -52 dB floor
        {false, 0, 266},    {true, 1, 174.8},   {true, 0.01, 266}, {false, 128, 1.88},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LevelToY(Design, c.lowTrigger, c.level), c.y, 0.05)
            << c.lowTrigger << " " << c.level;
}

// 43 cycles in 2048 samples puts the tone exactly on bin 43 of the 2048-bin spectrum. Centring it
// on 150 rather than the silent 128 adds a constant offset for the damped lowest bins, and 150
// plus or minus 90 stays within 60..240, inside a byte.
std::vector<std::uint8_t> Tone(std::size_t samples) {
    std::vector<std::uint8_t> capture(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        const double phase = 2.0 * std::numbers::pi * 43.0 * static_cast<double>(i) / 2048.0;
        capture[i] = static_cast<std::uint8_t>(std::lround(150.0 + 90.0 * std::sin(phase)));
    }
    return capture;
}

std::vector<dsp::Complex> Spectrum(const std::vector<std::uint8_t>& capture) {
    SpectrumTransform transform;
    transform.compute(capture);
    return {transform.bins().begin(), transform.bins().end()};
}

// 128 is the zero sample, since each byte becomes byte / 128 - 1, so a silent capture must yield
// all-zero bins.
TEST(SpectrumTransform, SilenceGivesNoBins) {
    for (const dsp::Complex& bin : Spectrum(std::vector<std::uint8_t>(1024, 128)))
        ASSERT_EQ(bin, (dsp::Complex{}));
}

TEST(SpectrumTransform, TakesTheFirst1024SamplesAndPadsShortBuffers) {
    struct Case {
        std::size_t captured;
        std::size_t used;
    };
    const Case cases[] = {{2000, 1024}, {1024, 1024}, {300, 300}, {0, 0}};
    // `used` tone samples padded with silent 128s must give the same spectrum as `captured` tone
    // samples. Longer captures lose everything past 1024, and shorter ones, even empty, are filled
    // with silence.
    for (const Case& c : cases) {
        std::vector<std::uint8_t> padded = Tone(c.used);
        padded.resize(1024, 128);
        EXPECT_EQ(Spectrum(Tone(c.captured)), Spectrum(padded)) << c.captured;
    }
}

TEST(SpectrumTransform, DampsTheThreeLowestBins) {
    const std::vector<std::uint8_t> capture = Tone(1024);
    // The reference spectrum: the samples scaled as the transform scales them, zero-filled to 2048
    // and put through a plain real FFT.
    std::vector<float> input(2048);
    for (std::size_t i = 0; i < capture.size(); ++i)
        input[i] = capture[i] / 128.0f - 1.0f;
    dsp::RealFftPlan plan(2048);
    std::vector<dsp::Complex> raw(plan.bins());
    ASSERT_EQ(plan.transform(input, raw), dsp::FftStatus::Ok);

    const std::vector<dsp::Complex> bins = Spectrum(capture);
    // Bins 0, 1 and 2 are scaled by 0, 0.1 and 0.8, while bin 3 must match the plain FFT
    // unchanged.
    const double factors[] = {0.0, 0.1, 0.8, 1.0};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(bins[k].re, static_cast<float>(factors[k] * raw[k].re)) << k;
        EXPECT_FLOAT_EQ(bins[k].im, static_cast<float>(factors[k] * raw[k].im)) << k;
    }
}

// The top bars read bins a little past 1024: they hold the spectrum's
// mirror image as for any real signal, not zeros.
TEST(SpectrumTransform, UpperBinsAreConjugatesOfTheLowerOnes) {
    const std::vector<dsp::Complex> bins = Spectrum(Tone(1024));
    for (std::size_t k = 3; k < 1024; ++k) {
        ASSERT_NEAR(bins[2048 - k].re, bins[k].re, 1e-3) << k;
        ASSERT_NEAR(bins[2048 - k].im, -bins[k].im, 1e-3) << k;
    }
    // The tone at bin 43 reappears mirrored at bin 2005.
    EXPECT_GT(dsp::Abs(bins[2048 - 43]), 300.0f); // the tone
}

TEST(SpectrumCadence, ComputesOnTheFifthTickAndPaintsOnTheEleventh) {
    SpectrumCadence cadence;
    // Three full 11-tick cycles, so a cycle that did not restart after tick 11 would show.
    for (int tick = 1; tick <= 33; ++tick) {
        const int inCycle = (tick - 1) % 11 + 1;
        const SpectrumCadence::Step expected = inCycle == 5    ? SpectrumCadence::Step::Compute
                                               : inCycle == 11 ? SpectrumCadence::Step::Paint
                                                               : SpectrumCadence::Step::None;
        EXPECT_EQ(cadence.tick(), expected) << tick;
    }
}

// Bins of silence but for bin `bin` at level 64 (-6 dB, row 29.9).
std::vector<dsp::Complex> OneBin(std::size_t bin = 43) {
    std::vector<dsp::Complex> bins(2048);
    bins[bin] = {64.0f, 0.0f};
    return bins;
}

TEST(SpectrumDisplay, LinesAndPolylineSitOverTheirFrequencies) {
    // Bin e is drawn at its true frequency, e x 48000 / 2048 Hz.
    struct Case {
        std::size_t bin;
        int x;
    };
    const Case cases[] = {{43, 523},   // 1007.8 Hz, x = 523.3
                          {427, 784}}; // 10007.8 Hz, x = 783.8
    for (const Case& c : cases) {
        const std::vector<dsp::Complex> bins = OneBin(c.bin);
        const std::vector<Line> binLines = SpectrumBinLines(Design, false, bins);
        ASSERT_EQ(binLines.size(), 1024u);
        EXPECT_EQ(binLines[c.bin], (Line{{c.x, 268}, {c.x, 30}})) << c.bin;
        EXPECT_EQ(binLines[c.bin - 1].to.y, 266) << c.bin;

        const std::vector<Point> polyline = SpectrumPolyline(Design, false, bins);
        ASSERT_EQ(polyline.size(), 1023u);
        EXPECT_EQ(polyline[c.bin], (Point{c.x, 30})) << c.bin;
        EXPECT_EQ(polyline[c.bin + 1].y, 266) << c.bin;
    }
    // The DC bin, below the graph's 10 Hz, stands at its left edge.
    EXPECT_EQ(SpectrumBinLines(Design, false, OneBin()).front().from.x, 0);

    // Column x shows the bin nearest its own frequency: 1004.8 and 1013.7 Hz
    // for columns 523 and 524, nearest bin 43 (1007.8 Hz).
    const std::vector<Line> columns = SpectrumColumns(Design, false, OneBin());
    // One line for each column 0 through 883, one more than the image's width.
    ASSERT_EQ(columns.size(), 884u);
    struct Column {
        int x;
        int y;
    };
    for (const Column c : {Column{522, 266}, Column{523, 30}, Column{524, 30}, Column{525, 266}}) {
        EXPECT_EQ(columns[static_cast<std::size_t>(c.x)], (Line{{c.x, 268}, {c.x, c.y}})) << c.x;
    }
}

TEST(SpectrumDisplay, BarsOfSevenColumnsTakeTheBinUnderTheirMiddle) {
    // Bar 74 (columns 518..522) reads column 521, 987.3 Hz: bin 42.
    const std::vector<Line> bars = SpectrumBars(Design, false, OneBin(42));
    ASSERT_EQ(bars.size(), 884u);
    struct Column {
        int x;
        int y;
    };
    // Bars start every seven columns and draw five of them. Columns 517 and 523 fall in the gaps
    // and stay at the bottom row 268, while 511 and 525 open silent bars at the floor 266.
    const Column columns[] = {{511, 266}, {517, 268}, {518, 30}, {522, 30}, {523, 268}, {525, 266}};
    for (const Column& c : columns)
        EXPECT_EQ(bars[static_cast<std::size_t>(c.x)], (Line{{c.x, 268}, {c.x, c.y}})) << c.x;
}

TEST(SpectrumDisplay, WeightsShortenTheFirstBarsAndSilenceShowsNone) {
    struct Column {
        int x;
        int y;
    };
    const std::vector<Line> silent = SpectrumBars(Design, false, std::vector<dsp::Complex>(2048));
    // Column 5 is a gap and 883 is the second column of bar 126; every drawn column of a silent
    // bar stands at 266.
    for (const Column& c : {Column{0, 266}, Column{4, 266}, Column{5, 268}, Column{322, 266},
                            Column{329, 266}, Column{883, 266}})
        EXPECT_EQ(silent[static_cast<std::size_t>(c.x)].to.y, c.y) << c.x;

    // The first two bars read the DC bin, at row 29.9: 236.1 pixels above
    // the floor, of which weights 0.40 and 0.42 leave 94.4 and 99.2.
    const std::vector<Line> bars = SpectrumBars(Design, false, OneBin(0));
    // 266 - 94.4 = 171.6 rounds to 172, and 266 - 99.2 = 166.8 rounds to 167; bars[7] is the
    // second bar's first column.
    EXPECT_EQ(bars[0].to.y, 172);
    EXPECT_EQ(bars[7].to.y, 167);
}

TEST(SpectrumDisplay, GraphNarrowerThan120PixelsHasNoBars) {
    EXPECT_TRUE(SpectrumBars(ScaleForImage(119, 100), false, OneBin()).empty());
    // At 120 pixels the bars cover columns 0 through 120, giving 121 lines.
    EXPECT_EQ(SpectrumBars(ScaleForImage(120, 100), false, OneBin()).size(), 121u);
}

TEST(SpectrumDisplay, KindSelectsTheDisplay) {
    const std::vector<dsp::Complex> bins = OneBin();
    struct Case {
        int kind;
        std::size_t points;
        std::size_t lines;
    };
    // Kind 0 draws nothing, 1 a polyline of 1023 points, 2 and 3 one line per column, and 4 one
    // line per bin; -1 draws as 4 does.
    const Case cases[] = {{0, 0, 0},   {1, 1023, 0}, {2, 0, 884},
                          {3, 0, 884}, {4, 0, 1024}, {-1, 0, 1024}};
    for (const Case& c : cases) {
        const SpectrumDrawing drawing = DrawSpectrum(Design, c.kind, false, bins);
        EXPECT_EQ(drawing.polyline.size(), c.points) << c.kind;
        EXPECT_EQ(drawing.lines.size(), c.lines) << c.kind;
    }
}

} // namespace
} // namespace kdsp::graph
