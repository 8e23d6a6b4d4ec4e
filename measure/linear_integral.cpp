/*
 * Stores running trapezoid sums at each point once, so an integral or mean over any interval needs
 * one binary search per end plus a partial trapezoid; at least one point is required.
 */
#include "measure/linear_integral.h"

#include <algorithm>

namespace kdsp::measure {

LinearIntegral::LinearIntegral(std::span<const double> x, std::vector<double> y)
    : x_(x), y_(std::move(y)), sums_(x.size(), 0.0) {
    // sums_[i] is the exact integral from x_[0] to x_[i]: x of 0, 1, 2 with y of 0, 2, 2 gives
    // sums 0, 1, 3.
    for (std::size_t i = 1; i < x_.size(); ++i)
        sums_[i] = sums_[i - 1] + (x_[i] - x_[i - 1]) * (y_[i] + y_[i - 1]) / 2.0;
}

double LinearIntegral::mean(double a, double b) const {
    // A zero-width interval returns the value rather than dividing by zero.
    if (b - a <= 0.0)
        return valueAt(a);
    return over(a, b) / (b - a);
}

std::size_t LinearIntegral::segmentOf(double at) const {
    const auto above = std::upper_bound(x_.begin(), x_.end(), at);
    const auto index = static_cast<std::size_t>(above - x_.begin());
    return std::clamp<std::size_t>(index, 1, x_.size() - 1) - 1;
}

double LinearIntegral::valueAt(double at) const {
    if (x_.size() == 1)
        return y_[0];
    const std::size_t i = segmentOf(at);
    return y_[i] + (at - x_[i]) / (x_[i + 1] - x_[i]) * (y_[i + 1] - y_[i]);
}

double LinearIntegral::integralTo(double at) const {
    if (x_.size() == 1)
        return 0.0;
    const std::size_t i = segmentOf(at);
    return sums_[i] + (at - x_[i]) * (y_[i] + valueAt(at)) / 2.0;
}

} // namespace kdsp::measure
