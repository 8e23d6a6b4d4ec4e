// Compiled with AVX2 and FMA enabled; nothing here runs before the plan has
// seen that the processor has both.
#include "dsp/stockham.h"

namespace kdsp::dsp::kernels {

const Kernels* Avx2Kernels() {
    static constexpr Kernels kernels{8, &TransformReal<8>};
    return &kernels;
}

} // namespace kdsp::dsp::kernels
