#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace kdsp::tune {

// A nonlinear least-squares problem with a box around every parameter.
struct LeastSquaresProblem {
    std::size_t residualCount = 0;
    std::size_t parameterCount = 0;
    std::vector<double> lower;
    std::vector<double> upper;
    // Fills the residuals at x.
    std::function<void(std::span<const double> x, std::span<double> r)> residuals;
    // Fills d r / d x_j by a difference of `step`. Called only right after
    // `residuals` was called at the same x.
    std::function<void(std::span<const double> x, std::size_t j, double step,
                       std::span<double> column)>
        jacobianColumn;
};

// Levenberg-Marquardt from `x` (inside the box), each step projected back
// into the box; parameters held at a bound the descent pushes against are
// left out of that step. Stops after `iterations` steps or when no step
// lowers the sum of squares. Returns that sum at the final `x`.
double MinimiseBounded(const LeastSquaresProblem& problem, std::vector<double>& x, int iterations);

} // namespace kdsp::tune
