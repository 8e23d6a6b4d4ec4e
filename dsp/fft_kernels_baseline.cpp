/*
 * Supplies the four-float real transform kernel as a constant static.
 */
#include "dsp/stockham.h"

namespace kdsp::dsp::kernels {

const Kernels& BaselineKernels() {
    static constexpr Kernels kernels{4, &TransformReal<4>};
    return kernels;
}

} // namespace kdsp::dsp::kernels
