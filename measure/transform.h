#pragma once

#include "dsp/fft.h"
#include "dsp/real_fft.h"

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace kdsp::measure {

using Bins = std::vector<std::complex<double>>;

// Transforms of real signals of one length both ways, for the long signals
// of a measurement; the plans are made once. Not safe to share between
// threads.
class RealTransform {
public:
    // `n`: a power of two, at least 64.
    explicit RealTransform(std::size_t n);

    std::size_t size() const { return n_; }

    // Bins 0..n/2 of the signal, zero-padded or cut to n samples, unscaled.
    Bins forward(std::span<const float> signal);
    // The n real samples whose bins 0..n/2 are `bins`, scaled by 1/n so
    // that inverse(forward(x)) is x.
    std::vector<float> inverse(std::span<const std::complex<double>> bins);

private:
    std::size_t n_;
    dsp::RealFftPlan forward_;
    dsp::FftPlan backward_;
    std::vector<float> samples_;
    std::vector<dsp::Complex> half_;
    std::vector<dsp::Complex> full_;
};

// The smallest power of two at least `n` and at least 64.
std::size_t TransformLength(std::size_t n);

} // namespace kdsp::measure
