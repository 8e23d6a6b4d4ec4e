#pragma once

#include "measure/smoothing.h"

#include <cstddef>
#include <span>
#include <vector>

namespace kdsp::measure {

// Smooth for many responses on one set of frequencies, as an optimiser
// needs it: the windows are worked out once, so each response costs one
// pass. Levels are taken as they are (within a few hundred dB of 0), not
// relative to the loudest.
class GridSmoothing {
public:
    // `hz` positive and increasing.
    GridSmoothing(std::span<const double> hz, Smoothing smoothing);

    std::size_t size() const { return windows_.size(); }

    // Smooth(response with these levels).db; `db` and `out` hold size()
    // values and may not overlap.
    void apply(std::span<const double> db, std::span<double> out) const;

    // What a change of the levels changes the smoothed levels by, to first
    // order, at the levels last given to `apply(db, out, at)`: an optimiser
    // asks it for every parameter, where smoothing each moved response
    // again would cost an exponential and a logarithm a point.
    struct Slope {
        std::vector<double> magnitudes;
        std::vector<double> means;
    };
    void apply(std::span<const double> db, std::span<double> out, Slope& at) const;
    void change(const Slope& at, std::span<const double> dDb, std::span<double> dOut) const;

private:
    // The windows' weighted sums of `magnitudes` into `out`.
    void sum(const std::vector<double>& magnitudes, std::span<double> out) const;

    // Point i is sum over k in [first, first + count) of weights[k] times
    // the magnitude at index k - first + from.
    struct Window {
        std::size_t from = 0;
        std::size_t first = 0;
        std::size_t count = 0;
    };

    double power_ = 2.0;
    bool none_ = false;
    std::vector<Window> windows_;
    std::vector<double> weights_;
};

} // namespace kdsp::measure
