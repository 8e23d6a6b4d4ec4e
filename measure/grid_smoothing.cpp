/*
 * Smooths levels on a frequency grid by averaging, at each point, a window a given number of
 * octaves wide. The constructor precomputes each point's linear-interpolation weights once and
 * stores them end to end in weights_; windows_ records where each point's weights start, how many
 * there are, and the first grid point they apply to. apply turns decibels into magnitude raised to
 * a power, takes each window's weighted sum and converts back. It leaves that state in a Slope,
 * which change uses to carry a small input change through the same weights.
 */
#include "measure/grid_smoothing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kdsp::measure {

namespace {

// Weights on the points of `x` (increasing) whose weighted sum is the mean
// over [a, b] of the function linear between them, as LinearIntegral::mean
// takes it; `from` is the first point weighted.
std::vector<double> meanWeights(std::span<const double> x, double a, double b, std::size_t& from) {
    // Gives the segment [x[s], x[s+1]] holding `at`, clamped so that a point at or past either end
    // still names the first or last segment.
    const auto segmentOf = [&x](double at) {
        const auto above = std::upper_bound(x.begin(), x.end(), at);
        return std::clamp<std::size_t>(static_cast<std::size_t>(above - x.begin()), 1,
                                       x.size() - 1) -
               1;
    };
    const std::size_t first = segmentOf(a);
    const std::size_t last = segmentOf(b);
    from = first;
    // A span of last - first segments touches last - first + 2 points, one weight each.
    std::vector<double> w(last - first + 2, 0.0);
    if (b - a <= 0.0) {
        // The value at a itself.
        const double t = (a - x[first]) / (x[first + 1] - x[first]);
        w[0] = 1.0 - t;
        w[1] = t;
        return w;
    }
    for (std::size_t s = first; s <= last; ++s) {
        const double width = x[s + 1] - x[s];
        const double u = std::max(a, x[s]);
        const double v = std::min(b, x[s + 1]);
        if (v <= u)
            continue;
        // The integral of the line from x[s] to x[s + 1] over [u, v].
        const double tu = (u - x[s]) / width;
        const double tv = (v - x[s]) / width;
        // The line's mean over [u, v] is the mean of its ends, weighted by the share of [a, b]
        // that [u, v] covers. One segment spanning all of [a, b] gives 0.5 to each end.
        w[s - first] += (v - u) * ((1.0 - tu) + (1.0 - tv)) / 2.0 / (b - a);
        w[s - first + 1] += (v - u) * (tu + tv) / 2.0 / (b - a);
    }
    return w;
}

} // namespace

GridSmoothing::GridSmoothing(std::span<const double> hz, Smoothing smoothing)
    : none_(smoothing.kind == Smoothing::Kind::None || hz.size() < 2), windows_(hz.size()) {
    power_ = smoothing.kind == Smoothing::Kind::Psychoacoustic ? 3.0 : 2.0;
    if (none_)
        return;
    std::vector<double> octaves(hz.size());
    std::ranges::transform(hz, octaves.begin(), [](double f) { return std::log2(f); });
    for (std::size_t i = 0; i < hz.size(); ++i) {
        const double half = SmoothingOctaves(smoothing, hz[i]) / 2.0;
        // Windows are clipped at the grid's ends, so points near an end average over a narrower
        // span.
        const double a = std::max(octaves[i] - half, octaves.front());
        const double b = std::min(octaves[i] + half, octaves.back());
        Window& window = windows_[i];
        const std::vector<double> w = meanWeights(octaves, a, b, window.from);
        window.first = weights_.size();
        window.count = w.size();
        weights_.insert(weights_.end(), w.begin(), w.end());
    }
}

void GridSmoothing::apply(std::span<const double> db, std::span<double> out) const {
    Slope unused;
    apply(db, out, unused);
}

void GridSmoothing::apply(std::span<const double> db, std::span<double> out, Slope& at) const {
    if (none_) {
        std::ranges::copy(db, out.begin());
        return;
    }
    // With power 2, 20 dB becomes exp(2 ln10) = 100, so windows average power; dividing the log by
    // the same factor restores decibels.
    const double toMagnitude = power_ * std::numbers::ln10 / 20.0;
    at.magnitudes.resize(db.size());
    for (std::size_t i = 0; i < db.size(); ++i)
        at.magnitudes[i] = std::exp(toMagnitude * db[i]);
    at.means.resize(windows_.size());
    sum(at.magnitudes, at.means);
    for (std::size_t i = 0; i < windows_.size(); ++i)
        out[i] = std::log(at.means[i]) / toMagnitude;
}

// d out_i / d db_k is weight_ik magnitude_k / mean_i, whatever the power.
void GridSmoothing::change(const Slope& at, std::span<const double> dDb,
                           std::span<double> dOut) const {
    if (none_) {
        std::ranges::copy(dDb, dOut.begin());
        return;
    }
    // at must come from apply on this grid: magnitudes is indexed by grid point, means by window.
    std::vector<double> moved(dDb.size());
    for (std::size_t k = 0; k < dDb.size(); ++k)
        moved[k] = at.magnitudes[k] * dDb[k];
    sum(moved, dOut);
    for (std::size_t i = 0; i < windows_.size(); ++i)
        dOut[i] /= at.means[i];
}

void GridSmoothing::sum(const std::vector<double>& magnitudes, std::span<double> out) const {
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        const Window& window = windows_[i];
        const double* w = &weights_[window.first];
        // window.from aligns the window's first weight with the first grid point that meanWeights
        // weighted.
        const double* m = &magnitudes[window.from];
        double mean = 0.0;
        for (std::size_t k = 0; k < window.count; ++k)
            mean += w[k] * m[k];
        out[i] = mean;
    }
}

} // namespace kdsp::measure
