#pragma once

// Other FFT libraries, wrapped for comparison in the benchmarks only: each
// owns its plan and its input and output arrays, so that a timed call is the
// transform alone.

#include "dsp/complex.h"

#include <cstddef>
#include <memory>
#include <span>

namespace kdsp::bench {

class FftReference {
public:
    virtual ~FftReference() = default;
    // One forward transform of the signal the reference was made with.
    virtual void transform() = 0;
    // Bins 0..n/2 of the last transform.
    virtual std::span<const dsp::Complex> bins() const = 0;
};

enum class FftwPlanning {
    Estimate, // FFTW_ESTIMATE: a plan chosen by heuristics, no trial runs
    Measure,  // FFTW_MEASURE: the fastest of the plans FFTW times
};

// How the real signal is handed to the library.
enum class FftInput {
    Real,    // a real-input transform (FFTW r2c, kiss_fftr)
    Complex, // a complex transform with all imaginary parts 0 (FFTW c2c, kiss_fft)
};

// FFTW3, single precision.
std::unique_ptr<FftReference> MakeFftwReference(std::span<const float> signal, FftInput input,
                                                FftwPlanning planning);

// KissFFT, single precision.
std::unique_ptr<FftReference> MakeKissFftReference(std::span<const float> signal, FftInput input);

} // namespace kdsp::bench
