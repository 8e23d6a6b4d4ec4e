/*
 * Minimises a sum of squared residuals inside a box by damped Gauss-Newton steps. Each outer step
 * builds the Jacobian through the problem's callback, forms J^T J and J^T r, freezes parameters
 * pinned at a bound, then raises the damping until a step clamped to the box lowers the cost; the
 * damping carries over between steps. The damped systems are solved by Cholesky.
 */
#include "tune/least_squares.h"

#include <algorithm>
#include <cmath>

namespace kdsp::tune {

namespace {

// The difference step of each Jacobian column, in parameter units.
constexpr double DifferenceStep = 0.05;

// Sum of a[i] * b[i] in four running sums: one sum waits on each addition
// before the next, and the normal equations are most of a step's work.
double dot(const double* a, const double* b, std::size_t n) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < n; ++i)
        s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

double sumOfSquares(std::span<const double> r) {
    return dot(r.data(), r.data(), r.size());
}

// Solves the symmetric positive definite system a x = b (a is n x n,
// row-major) by Cholesky; false when a is not positive definite.
bool solve(std::vector<double> a, std::vector<double>& b, std::size_t n) {
    // Factors a = L L^T in place, reading and writing only the lower triangle; a is a by-value
    // copy, so the caller's matrix is unchanged.
    for (std::size_t j = 0; j < n; ++j) {
        double d = a[j * n + j];
        for (std::size_t k = 0; k < j; ++k)
            d -= a[j * n + k] * a[j * n + k];
        if (!(d > 0.0))
            return false;
        d = std::sqrt(d);
        a[j * n + j] = d;
        for (std::size_t i = j + 1; i < n; ++i) {
            double s = a[i * n + j];
            for (std::size_t k = 0; k < j; ++k)
                s -= a[i * n + k] * a[j * n + k];
            a[i * n + j] = s / d;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        double s = b[i];
        for (std::size_t k = 0; k < i; ++k)
            s -= a[i * n + k] * b[k];
        b[i] = s / a[i * n + i];
    }
    // Back substitution with L^T, whose (i, k) entry is stored at (k, i).
    for (std::size_t i = n; i-- > 0;) {
        double s = b[i];
        for (std::size_t k = i + 1; k < n; ++k)
            s -= a[k * n + i] * b[k];
        b[i] = s / a[i * n + i];
    }
    return true;
}

} // namespace

double MinimiseBounded(const LeastSquaresProblem& problem, std::vector<double>& x, int iterations) {
    const std::size_t m = problem.residualCount;
    const std::size_t n = problem.parameterCount;
    std::vector<double> r(m), trialR(m), jacobian(n * m), column(m);
    std::vector<double> trial(n);
    problem.residuals(x, r);
    double cost = sumOfSquares(r);
    double lambda = 1e-3;
    for (int iteration = 0; iteration < iterations && n > 0; ++iteration) {
        // Always follows residuals at this x, either the first call or the accepted trial, as
        // jacobianColumn requires.
        for (std::size_t j = 0; j < n; ++j) {
            // Step into the box at an upper bound.
            const double step =
                x[j] + DifferenceStep > problem.upper[j] ? -DifferenceStep : DifferenceStep;
            problem.jacobianColumn(x, j, step, column);
            // Column j lies at j * m, so the dot products below read contiguous memory.
            std::copy(column.begin(), column.end(), jacobian.begin() + static_cast<long>(j * m));
        }
        std::vector<double> normal(n * n, 0.0), gradient(n, 0.0);
        for (std::size_t a = 0; a < n; ++a) {
            const double* ja = &jacobian[a * m];
            gradient[a] = dot(ja, r.data(), m);
            for (std::size_t b = 0; b <= a; ++b) {
                const double s = dot(ja, &jacobian[b * m], m);
                normal[a * n + b] = s;
                normal[b * n + a] = s;
            }
        }
        // A parameter at a bound that descent would push further out stays.
        std::vector<bool> held(n, false);
        for (std::size_t j = 0; j < n; ++j)
            held[j] = (x[j] <= problem.lower[j] && gradient[j] > 0.0) ||
                      (x[j] >= problem.upper[j] && gradient[j] < 0.0);

        bool improved = false;
        while (lambda < 1e12) {
            std::vector<double> damped = normal;
            std::vector<double> step(n);
            for (std::size_t j = 0; j < n; ++j) {
                // An identity row and column with a zero right side gives a step of exactly 0,
                // decoupled from the rest.
                if (held[j]) {
                    for (std::size_t k = 0; k < n; ++k)
                        damped[j * n + k] = damped[k * n + j] = 0.0;
                    damped[j * n + j] = 1.0;
                    step[j] = 0.0;
                    continue;
                }
                // Scaled by the diagonal, with floors so a zero column still leaves a positive
                // pivot.
                damped[j * n + j] += lambda * std::max(normal[j * n + j], 1e-9) + 1e-12;
                step[j] = -gradient[j];
            }
            // A failed factorisation, like a trial that does not lower the cost, raises lambda by
            // 4 below.
            if (solve(damped, step, n)) {
                for (std::size_t j = 0; j < n; ++j)
                    trial[j] = std::clamp(x[j] + step[j], problem.lower[j], problem.upper[j]);
                problem.residuals(trial, trialR);
                const double trialCost = sumOfSquares(trialR);
                if (trialCost < cost) {
                    // A gain under 1e-10 of the cost is taken but ends the search: from cost 2, a
                    // trial at 2 - 1e-10 moves x, then stops.
                    improved = cost - trialCost > 1e-10 * cost;
                    x = trial;
                    r.swap(trialR);
                    cost = trialCost;
                    // After an accepted trial lambda falls by 3, after a refused one it rises by
                    // 4; 1e-3 refused once then accepted gives 1.33e-3.
                    lambda = std::max(lambda / 3.0, 1e-9);
                    break;
                }
            }
            lambda *= 4.0;
        }
        // Also reached when lambda passes 1e12 with nothing accepted, leaving x unchanged.
        if (!improved)
            break;
    }
    // The residuals last computed may be those of a refused trial.
    problem.residuals(x, r);
    return sumOfSquares(r);
}

} // namespace kdsp::tune
