#pragma once

#include <vector>

namespace kdsp::audio {

// The impulse response of a windowed-sinc low-pass, tabulated for
// band-limited interpolation: value(t) weighs an input sample t input
// samples away from the point being interpolated.
class SincKernel {
public:
    // `cutoff` in cycles per input sample (below 0.5); `zeroCrossings` on
    // each side set the width, and with it the steepness, of the filter.
    SincKernel(double cutoff, int zeroCrossings);

    // Input samples on each side of the point that carry weight.
    int halfWidth() const { return halfWidth_; }
    // Zero at and beyond halfWidth(); the weights of any point sum to about
    // one.
    double value(double distance) const;

private:
    int halfWidth_;
    std::vector<double> table_; // value at distance i / Resolution
};

} // namespace kdsp::audio
