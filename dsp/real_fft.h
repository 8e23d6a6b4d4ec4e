#pragma once

#include "dsp/complex.h"
#include "dsp/fft.h"
#include "dsp/fft_kernels.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace kdsp::dsp {

// Which vector kernels a real plan may use.
enum class FftWidth {
    Widest,   // the widest the processor running the program offers
    Baseline, // four floats a vector, whatever the processor
};

// A forward transform of a real signal of one length: bins 0..n/2 of
// Y[k] = sum over j of x[j] e^(-2 pi i j k / n), unscaled; the bins above
// n/2 are the conjugates of those below. Tables and scratch space are made
// once, so a transform allocates nothing. An even length whose half is a
// power of two from 32 up runs as a vectorised half-length complex
// transform in self-sorting order; any other admissible length goes
// through the complex plan. Not safe to share between threads.
class RealFftPlan {
public:
    explicit RealFftPlan(std::size_t n, FftWidth width = FftWidth::Widest);

    std::size_t size() const { return n_; }
    std::size_t bins() const { return n_ == 0 ? 0 : n_ / 2 + 1; }
    // False when a prime factor of the length exceeds MaxPrimeFactor.
    bool admissible() const { return admissible_; }
    // Floats per vector of the kernels in use; 0 when the length goes
    // through the complex plan.
    std::size_t vectorWidth() const { return kernels_ == nullptr ? 0 : kernels_->width; }

    // `input` holds size() samples and `output` bins() values; they must
    // not overlap. An inadmissible length writes nothing.
    FftStatus transform(std::span<const float> input, std::span<Complex> output);

private:
    void prepareKernels(FftWidth width);

    std::size_t n_;
    bool admissible_;
    const kernels::Kernels* kernels_ = nullptr;
    std::vector<kernels::PassTable> passes_;
    std::vector<float> twiddles_;
    std::vector<float> halfSin_;
    std::vector<float> halfCos_;
    std::vector<float> work_;
    kernels::RealTransformTables tables_{};
    // Lengths without kernels: the complex transform of the signal.
    std::unique_ptr<FftPlan> complex_;
    std::vector<Complex> complexIn_;
    std::vector<Complex> complexOut_;
};

} // namespace kdsp::dsp
