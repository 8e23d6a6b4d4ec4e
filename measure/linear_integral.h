#pragma once

#include <span>
#include <vector>

namespace kdsp::measure {

// The running integral of a function given at points of increasing x and
// linear between them, so that the mean over any interval costs a search.
// Keeps a view of `x`, which must outlive it.
class LinearIntegral {
public:
    LinearIntegral(std::span<const double> x, std::vector<double> y);

    // The integral over [a, b], both within the points.
    double over(double a, double b) const { return integralTo(b) - integralTo(a); }
    // The mean over [a, b], a <= b, both within the points; the value
    // itself where the interval is empty.
    double mean(double a, double b) const;

private:
    std::size_t segmentOf(double at) const;
    double valueAt(double at) const;
    double integralTo(double at) const;

    std::span<const double> x_;
    std::vector<double> y_;
    std::vector<double> sums_;
};

} // namespace kdsp::measure
