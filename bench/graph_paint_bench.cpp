// A full repaint of the response graph: the grid restored, every record
// of the microphone page recomputed, the spectrum bars, the summed curve
// as an anti-aliased spline. FullRepaint is the spectrum's repaint (no
// band changed: records are placed again, the curve's coverage is kept
// and only blended again); FullRepaintDrag is a drag's (one band's gain
// changes every time, so its window and the curve's coverage where it
// moves are made anew). At the design size
// (883 x 268) it has to fit well inside the 10 ms poll; the goal is 4 ms,
// and of_goal reports the share of it one repaint takes (below 1 meets
// it). The parts are measured alone in the same run, so the slow one
// shows.

#include "dsp/graph_band.h"
#include "graph/analyser_display.h"
#include "graph/analyser_levels.h"
#include "graph/curve_points.h"
#include "graph/qt/graph_canvas.h"

#include <QColor>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace {

using namespace kdsp;

constexpr double GoalSeconds = 0.004;

dsp::GraphBands MicrophonePage() {
    dsp::GraphBands bands;
    for (int i = 0; i < 20; ++i) {
        const auto r = static_cast<std::size_t>(i);
        bands.type[r] = i % 5 == 0 ? dsp::LowShelfBand : dsp::PeakingBand;
        bands.frequency[r] = 40.0f * static_cast<float>(i + 1);
        bands.q[r] = 0.5f + 0.25f * static_cast<float>(i % 8);
        bands.gain[r] = static_cast<float>(i % 13) - 6.0f;
    }
    bands.type[20] = dsp::HighPassBand + 9;
    bands.frequency[20] = 80.0f;
    bands.type[21] = dsp::LowPassBand + 12;
    bands.frequency[21] = 12000.0f;
    return bands;
}

// The spectrum of a few tones, as the analyser holds it between computes.
std::vector<dsp::Complex> Spectrum(std::initializer_list<double> tones) {
    std::vector<std::uint8_t> capture(1024);
    for (std::size_t n = 0; n < capture.size(); ++n) {
        double v = 0.0;
        for (const double hz : tones)
            v += 0.2 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(n) / 48000);
        capture[n] = static_cast<std::uint8_t>(std::lround(128 + 127 * v));
    }
    graph::SpectrumTransform transform;
    transform.compute(capture);
    return {transform.bins().begin(), transform.bins().end()};
}

// Music changes the bars between two repaints: each repaint shows the
// other of two spectra, so no bar stands where it stood.
struct Scene {
    explicit Scene(const benchmark::State& state)
        : bands(MicrophonePage()), bins{Spectrum({80.0, 440.0, 1000.0, 5000.0}),
                                        Spectrum({60.0, 300.0, 1800.0, 9000.0})} {
        canvas.rebuild(QSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    }

    void recompute() {
        for (int r = 0; r < dsp::GraphBands::Capacity; ++r)
            dsp::ComputeRecord(bands, r);
    }
    void spectrum() {
        shown = 1 - shown;
        canvas.drawSpectrum(graph::DrawSpectrum(canvas.scale(), 3, false, bins[shown]));
    }
    void curve() {
        points = graph::SummedCurvePoints(canvas.scale(), bands, dsp::GraphBands::Capacity, false);
        canvas.drawCurve(std::span<const graph::Point>(points.data(), 462), QColor(255, 102, 0));
    }

    graph::GraphCanvas canvas;
    dsp::GraphBands bands;
    std::array<std::vector<dsp::Complex>, 2> bins;
    std::size_t shown = 0;
    graph::CurvePoints points{};
};

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({883, 268})->Args({3840, 1600})->Unit(benchmark::kMicrosecond);
}

void FullRepaint(benchmark::State& state) {
    Scene scene(state);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.canvas.restore();
        scene.recompute();
        scene.spectrum();
        scene.curve();
        benchmark::DoNotOptimize(scene.canvas.picture().constBits());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["of_goal"] =
        spent.count() / static_cast<double>(state.iterations()) / GoalSeconds;
}
BENCHMARK(FullRepaint)->Apply(Sizes);

void FullRepaintDrag(benchmark::State& state) {
    Scene scene(state);
    float gain = 3.0f;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        gain = gain == 3.0f ? 3.2f : 3.0f;
        scene.bands.gain[3] = gain;
        scene.canvas.restore();
        scene.recompute();
        scene.spectrum();
        scene.curve();
        benchmark::DoNotOptimize(scene.canvas.picture().constBits());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["of_goal"] =
        spent.count() / static_cast<double>(state.iterations()) / GoalSeconds;
}
BENCHMARK(FullRepaintDrag)->Apply(Sizes);

// What a repaint restores: the rows the bars and the curve covered.
void RestoreGrid(benchmark::State& state) {
    Scene scene(state);
    scene.recompute();
    for (auto _ : state) {
        state.PauseTiming();
        scene.spectrum();
        scene.curve();
        state.ResumeTiming();
        scene.canvas.restore();
        benchmark::DoNotOptimize(scene.canvas.picture().constBits());
    }
}
BENCHMARK(RestoreGrid)->Apply(Sizes);

void RecomputeRecords(benchmark::State& state) {
    Scene scene(state);
    for (auto _ : state) {
        scene.recompute();
        benchmark::DoNotOptimize(scene.bands.response.data());
    }
}
BENCHMARK(RecomputeRecords)->Args({883, 268})->Unit(benchmark::kMicrosecond);

void SpectrumBars(benchmark::State& state) {
    Scene scene(state);
    for (auto _ : state) {
        scene.spectrum();
        benchmark::DoNotOptimize(scene.canvas.picture().constBits());
    }
}
BENCHMARK(SpectrumBars)->Apply(Sizes);

void CurveSpline(benchmark::State& state) {
    Scene scene(state);
    scene.recompute();
    for (auto _ : state) {
        scene.curve();
        benchmark::DoNotOptimize(scene.canvas.picture().constBits());
    }
}
BENCHMARK(CurveSpline)->Apply(Sizes);

} // namespace
