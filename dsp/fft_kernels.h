#pragma once

#include "dsp/complex.h"

#include <cstddef>

// The vector kernels of the real transform. They exist once per instruction
// set, each built in its own translation unit with that set enabled; the
// plan picks one when it is made, by what the processor running it offers.
namespace kdsp::dsp::kernels {

// One pass of the half-length complex transform, in self-sorting order: it
// reads its input in natural order and writes its output in natural order
// for the next pass, so that no pass gathers through a permutation.
struct PassTable {
    std::size_t radix;  // 2 or 4
    std::size_t stride; // product of the radices of the earlier passes
    // Twiddles W_L^(t p) of output t = 1..radix-1 and butterfly p, where
    // L = half / stride. Below the vector width, one per data element i
    // (p = i / stride), as radix-1 rows of real parts then imaginary parts
    // (half / radix values each); from the vector width up, one group of
    // (real, imaginary) per output and butterfly p, grouped by p.
    const float* twiddles;
};

struct RealTransformTables {
    std::size_t half; // M = n / 2 complex points, a power of two
    const PassTable* passes;
    std::size_t passCount;
    // 0.5 sin(2 pi k / n) and 0.5 cos(2 pi k / n) for k = 0..M-1: they
    // untangle the spectrum of the odd and even samples into that of the
    // whole real signal.
    const float* halfSin;
    const float* halfCos;
    // Two split buffers of M + width values for the real and the imaginary
    // parts each, 4 (M + width) floats in all.
    float* work;
};

// Bins 0..M of the real signal `input` (2M floats) into `output` (M + 1).
using RealForward = void (*)(const RealTransformTables& tables, const float* input,
                             Complex* output);

struct Kernels {
    std::size_t width; // floats per vector
    RealForward realForward;
};

// Four floats a vector: SSE2 on x86-64, whatever the target lowers them to
// elsewhere.
const Kernels& BaselineKernels();
// Eight floats a vector with AVX2 and FMA; null where the build has none
// (not an x86-64 target).
const Kernels* Avx2Kernels();

} // namespace kdsp::dsp::kernels
