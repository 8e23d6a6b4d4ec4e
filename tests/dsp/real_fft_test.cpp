#include "dsp/fft.h"
#include "dsp/real_fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace kdsp::dsp {
namespace {

// Deterministic values in [-1, 1) on every platform.
std::vector<float> PseudoRandom(std::size_t n, std::uint32_t seed) {
    std::vector<float> x(n);
    for (float& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return x;
}

// The analyser's block: the first half of the samples, then silence.
std::vector<float> ZeroPadded(std::size_t n) {
    std::vector<float> x = PseudoRandom(n, 99);
    std::fill(x.begin() + static_cast<std::ptrdiff_t>(n / 2), x.end(), 0.0f);
    return x;
}

std::vector<std::complex<double>> DirectBins(const std::vector<float>& x) {
    const std::size_t n = x.size();
    std::vector<std::complex<double>> roots(n);
    for (std::size_t k = 0; k < n; ++k)
        roots[k] = std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k) /
                                       static_cast<double>(n));
    std::vector<std::complex<double>> y(n / 2 + 1);
    for (std::size_t k = 0; k < y.size(); ++k) {
        for (std::size_t j = 0; j < n; ++j)
            y[k] += static_cast<double>(x[j]) * roots[(j * k) % n];
    }
    return y;
}

// Largest difference from the reference relative to its largest bin.
double RelativeError(const std::vector<Complex>& y, const std::vector<std::complex<double>>& ref) {
    double largest = 0.0, difference = 0.0;
    for (std::size_t k = 0; k < ref.size(); ++k) {
        largest = std::max(largest, std::abs(ref[k]));
        difference =
            std::max(difference, std::abs(std::complex<double>(y[k].re, y[k].im) - ref[k]));
    }
    return difference / largest;
}

// Every length of the vector kernels: powers of 4 and the ones that need a
// radix-2 pass, both the analyser's zero-padded block and a full one; both
// kernel widths (the baseline runs on any processor, the widest is what
// this one offers).
TEST(RealFft, VectorKernelsMatchTheDirectTransform) {
    for (const FftWidth width : {FftWidth::Widest, FftWidth::Baseline}) {
        for (const std::size_t n : {64u, 128u, 256u, 512u, 2048u}) {
            RealFftPlan plan(n, width);
            ASSERT_GT(plan.vectorWidth(), 0u) << n;
            for (const std::vector<float>& x : {PseudoRandom(n, 7), ZeroPadded(n)}) {
                std::vector<Complex> y(plan.bins());
                ASSERT_EQ(plan.transform(x, y), FftStatus::Ok);
                EXPECT_LT(RelativeError(y, DirectBins(x)), 1e-6)
                    << "n = " << n << ", width " << plan.vectorWidth();
                // A second run over the same scratch gives the same bins.
                std::vector<Complex> again(plan.bins());
                plan.transform(x, again);
                EXPECT_EQ(again, y) << n;
            }
        }
    }
}

// Lengths the kernels do not take go through the complex plan and give its
// bins.
TEST(RealFft, OtherLengthsEqualTheComplexTransform) {
    for (const std::size_t n : {1u, 2u, 6u, 30u, 62u, 1021u, 2046u}) {
        const std::vector<float> x = PseudoRandom(n, 3);
        RealFftPlan plan(n);
        EXPECT_EQ(plan.vectorWidth(), 0u) << n;
        std::vector<Complex> y(plan.bins());
        ASSERT_EQ(plan.transform(x, y), FftStatus::Ok);

        std::vector<Complex> full(n);
        for (std::size_t j = 0; j < n; ++j)
            full[j] = Complex{x[j], 0.0f};
        ASSERT_EQ(FFT(full, full), FftStatus::Ok);
        EXPECT_TRUE(std::equal(y.begin(), y.end(), full.begin())) << n;
    }
}

TEST(RealFft, RefusedAndEmptyLengthsWriteNothing) {
    RealFftPlan empty(0);
    EXPECT_EQ(empty.bins(), 0u);
    EXPECT_EQ(empty.transform({}, {}), FftStatus::Ok);

    const std::size_t n = 2 * 1031;
    RealFftPlan refused(n);
    EXPECT_FALSE(refused.admissible());
    const std::vector<float> x = PseudoRandom(n, 5);
    std::vector<Complex> y(refused.bins(), Complex{5.0f, 6.0f});
    EXPECT_EQ(refused.transform(x, y), FftStatus::PrimeFactorTooLarge);
    for (const Complex& c : y)
        ASSERT_EQ(c, (Complex{5.0f, 6.0f}));
}

} // namespace
} // namespace kdsp::dsp
