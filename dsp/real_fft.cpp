/*
 * Builds a forward real FFT plan once and then runs it without allocating. The constructor checks
 * the length and tries to set up vector kernels: it plans radix-2 and radix-4 passes over the
 * half-length complex signal, fills each pass's twiddle table and builds half-angle tables and
 * scratch. If no kernels fit, it builds a full-length complex plan with its copy buffers instead.
 * transform sends the work to whichever path was prepared.
 */
#include "dsp/real_fft.h"

#include "dsp/fft_factors.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <numbers>

namespace kdsp::dsp {

namespace {

// Only a processor reporting both AVX2 and FMA, with Avx2Kernels returning non-null, gets the AVX2
// set. Every other case falls back to the baseline kernels.
const kernels::Kernels& WidestKernels() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // Asked before the AVX2 unit is entered at all.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
        if (const kernels::Kernels* avx2 = kernels::Avx2Kernels())
            return *avx2;
    }
#endif
    return kernels::BaselineKernels();
}

// e^(-2 pi i k / n)
void Root(std::size_t k, std::size_t n, float& re, float& im) {
    // The angle is computed in double and rounded to float only at the end. For k = 1 and n = 4
    // this gives re ≈ 0 and im = -1.
    const double angle = 2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
    re = static_cast<float>(std::cos(angle));
    im = static_cast<float>(-std::sin(angle));
}

} // namespace

RealFftPlan::RealFftPlan(std::size_t n, FftWidth width)
    : n_(n), admissible_(FftLengthAdmissible(n)) {
    // An inadmissible or empty plan builds nothing, and transform returns before touching any
    // member.
    if (!admissible_ || n_ == 0)
        return;
    prepareKernels(width);
    // Once kernels are chosen the complex fallback is never allocated.
    if (kernels_ != nullptr)
        return;
    complex_ = std::make_unique<FftPlan>(n_);
    complexIn_.resize(n_);
    complexOut_.resize(n_);
}

void RealFftPlan::prepareKernels(FftWidth width) {
    const kernels::Kernels& chosen =
        width == FftWidth::Widest ? WidestKernels() : kernels::BaselineKernels();
    const std::size_t w = chosen.width;
    const std::size_t half = n_ / 2;
    // For w = 4 the half must be at least 16 (n ≥ 32); for w = 8 it must be at least 32 (n ≥ 64).
    // n = 48 fails because 24 is not a power of two.
    if (n_ % 2 != 0 || !std::has_single_bit(half) || half < 4 * w)
        return;
    kernels_ = &chosen;

    // A radix-2 pass first when the half length is not a power of 4.
    std::vector<std::size_t> radices;
    // An odd count of trailing zeros means half = 2·4^k. For half = 32 the radices are {2, 4, 4}.
    if (std::countr_zero(half) % 2 != 0)
        radices.push_back(2);
    for (std::size_t rest = half / (radices.empty() ? 1 : 2); rest > 1; rest /= 4)
        radices.push_back(4);

    std::vector<std::size_t> offsets;
    std::size_t stride = 1;
    for (const std::size_t radix : radices) {
        const std::size_t length = half / stride; // L of this pass
        const std::size_t count = half / radix;   // data elements per output
        offsets.push_back(twiddles_.size());
        float re = 0.0f, im = 0.0f;
        // Narrow layout: for each t there is one row of count reals, then count imaginaries,
        // indexed by data element. This matches the row reads in Radix4Narrow and Radix2First.
        if (stride < w) {
            for (std::size_t t = 1; t < radix; ++t) {
                const std::size_t row = twiddles_.size();
                twiddles_.resize(row + 2 * count);
                for (std::size_t i = 0; i < count; ++i) {
                    Root(t * (i / stride), length, re, im);
                    twiddles_[row + i] = re;
                    twiddles_[row + count + i] = im;
                }
            }
        } else {
            // Wide layout: each butterfly stores its radix - 1 twiddles as re,im pairs. For radix
            // 4 that is six floats, which Radix4Wide steps through.
            for (std::size_t p = 0; p < count / stride; ++p) {
                for (std::size_t t = 1; t < radix; ++t) {
                    Root(t * p, length, re, im);
                    twiddles_.push_back(re);
                    twiddles_.push_back(im);
                }
            }
        }
        passes_.push_back(kernels::PassTable{radix, stride, nullptr});
        stride *= radix;
    }
    // The pointers are set only after twiddles_ has stopped growing, because each resize may move
    // its storage.
    for (std::size_t p = 0; p < passes_.size(); ++p)
        passes_[p].twiddles = twiddles_.data() + offsets[p];

    halfSin_.resize(half);
    halfCos_.resize(half);
    for (std::size_t k = 0; k < half; ++k) {
        const double angle =
            2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n_);
        halfSin_[k] = static_cast<float>(0.5 * std::sin(angle));
        halfCos_[k] = static_cast<float>(0.5 * std::cos(angle));
    }
    // The scratch holds two ping-pong pairs of re and im buffers, each of half + w floats, leaving
    // room for the copied Z[M] entry.
    work_.assign(4 * (half + w), 0.0f);
    tables_ = kernels::RealTransformTables{
        half, passes_.data(), passes_.size(), halfSin_.data(), halfCos_.data(), work_.data()};
}

FftStatus RealFftPlan::transform(std::span<const float> input, std::span<Complex> output) {
    if (!admissible_)
        return FftStatus::PrimeFactorTooLarge;
    if (n_ == 0)
        return FftStatus::Ok;
    assert(input.size() == n_ && output.size() == bins());
    if (kernels_ != nullptr) {
        kernels_->realForward(tables_, input.data(), output.data());
        return FftStatus::Ok;
    }
    // Fallback path: the imaginary parts are zero, the full n-point complex transform runs, and
    // only the first bins() outputs are kept.
    for (std::size_t j = 0; j < n_; ++j)
        complexIn_[j] = Complex{input[j], 0.0f};
    complex_->transform(complexIn_, complexOut_);
    std::copy_n(complexOut_.begin(), bins(), output.begin());
    return FftStatus::Ok;
}

} // namespace kdsp::dsp
