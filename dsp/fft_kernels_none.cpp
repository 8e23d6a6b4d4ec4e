#include "dsp/fft_kernels.h"

namespace kdsp::dsp::kernels {

// Builds without AVX2 get null here, leaving only the baseline kernels.
const Kernels* Avx2Kernels() {
    return nullptr;
}

} // namespace kdsp::dsp::kernels
