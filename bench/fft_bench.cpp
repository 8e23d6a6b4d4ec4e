// The analyser's transform (2048 points, of 1024 real samples and 1024
// zeros) beside other implementations measured in the same run. Counters:
//   us_<name>    median microseconds per transform of each contender
//   vs_<name>    our real transform's time over that contender's (lower is
//                better), so that it compares across machines
// Contenders: our complex plan (what the analyser ran before it had a real
// transform), FFTW3 r2c and c2c with FFTW_ESTIMATE and FFTW_MEASURE plans,
// KissFFT kiss_fftr and kiss_fft. The ratios come from interleaved rounds
// (a batch of each contender in turn, median per contender), so that load
// from a neighbour on a shared machine falls on all of them alike.

#include "bench/fft_references.h"
#include "dsp/fft.h"
#include "dsp/real_fft.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using kdsp::bench::FftInput;
using kdsp::bench::FftReference;
using kdsp::bench::FftwPlanning;
using kdsp::dsp::Complex;
using Clock = std::chrono::steady_clock;

constexpr std::size_t Length = 2048;

std::vector<float> AnalyserBlock() {
    std::vector<float> x(Length, 0.0f);
    for (std::size_t j = 0; j < Length / 2; ++j)
        x[j] = static_cast<float>(std::sin(0.1 * static_cast<double>(j)) +
                                  0.25 * std::sin(0.37 * static_cast<double>(j)));
    return x;
}

// Our real plan with its own arrays, shaped like the references.
struct OursReal final : FftReference {
    std::vector<float> input = AnalyserBlock();
    std::vector<Complex> output = std::vector<Complex>(Length / 2 + 1);
    kdsp::dsp::RealFftPlan plan{Length};

    void transform() override { plan.transform(input, output); }
    std::span<const Complex> bins() const override { return output; }
};

struct OursComplex final : FftReference {
    std::vector<Complex> input;
    std::vector<Complex> output = std::vector<Complex>(Length);
    kdsp::dsp::FftPlan plan{Length};

    OursComplex() {
        for (const float x : AnalyserBlock())
            input.push_back(Complex{x, 0.0f});
    }
    void transform() override { plan.transform(input, output); }
    std::span<const Complex> bins() const override { return {output.data(), Length / 2 + 1}; }
};

// Largest difference between two sets of bins, relative to the largest
// magnitude: a contender that computes something else (another sign, a
// scaling) is no yardstick at all.
double RelativeDifference(std::span<const Complex> a, std::span<const Complex> b) {
    double largest = 0.0, difference = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        largest = std::max(largest, static_cast<double>(Abs(a[k])));
        const Complex d{a[k].re - b[k].re, a[k].im - b[k].im};
        difference = std::max(difference, static_cast<double>(Abs(d)));
    }
    return difference / largest;
}

// Median seconds per transform of each contender over interleaved rounds.
std::vector<double> InterleavedMedians(const std::vector<FftReference*>& contenders) {
    constexpr int Rounds = 101;
    constexpr int Batch = 32;
    std::vector<std::vector<double>> seconds(contenders.size());
    for (int round = 0; round < Rounds; ++round) {
        for (std::size_t c = 0; c < contenders.size(); ++c) {
            const auto start = Clock::now();
            for (int i = 0; i < Batch; ++i) {
                contenders[c]->transform();
                benchmark::DoNotOptimize(contenders[c]->bins().data());
            }
            const std::chrono::duration<double> took = Clock::now() - start;
            seconds[c].push_back(took.count() / Batch);
        }
    }
    std::vector<double> medians;
    for (std::vector<double>& s : seconds) {
        std::nth_element(s.begin(), s.begin() + Rounds / 2, s.end());
        medians.push_back(s[Rounds / 2]);
    }
    return medians;
}

void AnalyserFft(benchmark::State& state) {
    const std::vector<float> block = AnalyserBlock();
    OursReal ours;
    std::vector<std::pair<std::string, std::unique_ptr<FftReference>>> others;
    others.emplace_back("ours_complex", std::make_unique<OursComplex>());
    for (const auto& [name, input] :
         {std::pair{"r2c", FftInput::Real}, std::pair{"c2c", FftInput::Complex}}) {
        others.emplace_back(std::string("fftw_") + name + "_estimate",
                            kdsp::bench::MakeFftwReference(block, input, FftwPlanning::Estimate));
        others.emplace_back(std::string("fftw_") + name + "_measure",
                            kdsp::bench::MakeFftwReference(block, input, FftwPlanning::Measure));
    }
    others.emplace_back("kiss_fftr", kdsp::bench::MakeKissFftReference(block, FftInput::Real));
    others.emplace_back("kiss_fft", kdsp::bench::MakeKissFftReference(block, FftInput::Complex));

    ours.transform();
    for (const auto& [name, other] : others) {
        other->transform();
        if (RelativeDifference(ours.bins(), other->bins()) > 1e-6) {
            state.SkipWithError((name + " disagrees with our transform").c_str());
            return;
        }
    }

    for (auto _ : state) {
        ours.transform();
        benchmark::DoNotOptimize(ours.output.data());
    }

    std::vector<FftReference*> contenders{&ours};
    for (const auto& entry : others)
        contenders.push_back(entry.second.get());
    const std::vector<double> medians = InterleavedMedians(contenders);
    state.counters["us_ours_real"] = medians[0] * 1e6;
    state.counters["vector_width"] = static_cast<double>(ours.plan.vectorWidth());
    for (std::size_t r = 0; r < others.size(); ++r) {
        state.counters["us_" + others[r].first] = medians[r + 1] * 1e6;
        state.counters["vs_" + others[r].first] = medians[0] / medians[r + 1];
    }
}
BENCHMARK(AnalyserFft)->Unit(benchmark::kMicrosecond);

} // namespace
