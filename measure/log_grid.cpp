/*
 * Builds log-spaced frequency grids and resamples responses by interpolating linearly in log
 * frequency. positionOf finds the bracketing point and fraction once per target frequency, and
 * `at` applies that position to levels and to unwrapped phase alike.
 */
#include "measure/log_grid.h"

#include <algorithm>
#include <cmath>

namespace kdsp::measure {

namespace {

// Where `hz` falls among the points: the point below and the fraction of
// the way (in log frequency) to the one above; the ends hold.
struct Position {
    std::size_t below;
    double fraction;
};

Position positionOf(const std::vector<double>& points, double hz) {
    if (hz <= points.front())
        return {0, 0.0};
    if (hz >= points.back())
        return {points.size() - 1, 0.0};
    const auto above = std::upper_bound(points.begin(), points.end(), hz);
    const auto below = static_cast<std::size_t>(above - points.begin()) - 1;
    // Between 100 and 200 Hz, 141.4 Hz lies about halfway, a fraction of 0.5.
    const double fraction =
        std::log(hz / points[below]) / std::log(points[below + 1] / points[below]);
    return {below, fraction};
}

double at(const std::vector<double>& values, Position p) {
    // A zero fraction reads no neighbour, which the last point lacks.
    if (p.fraction == 0.0)
        return values[p.below];
    return values[p.below] + p.fraction * (values[p.below + 1] - values[p.below]);
}

} // namespace

std::vector<double> LogFrequencies(double lowHz, double highHz, int pointsPerOctave) {
    std::vector<double> hz;
    if (!(lowHz > 0.0) || !(highHz >= lowHz) || pointsPerOctave <= 0)
        return hz;
    const double octaves = std::log2(highHz / lowHz);
    // The tolerance keeps a whole number of octaves from losing its last point: 100 to 800 Hz at 3
    // a octave gives 9 steps and 10 points, even if log2(8) comes out a hair under 3.
    const auto steps = static_cast<long>(std::floor(octaves * pointsPerOctave + 1e-9));
    hz.reserve(static_cast<std::size_t>(steps) + 1);
    for (long i = 0; i <= steps; ++i)
        hz.push_back(lowHz * std::exp2(static_cast<double>(i) / pointsPerOctave));
    return hz;
}

double LevelAt(const FrequencyResponse& response, double hz) {
    if (response.empty())
        return 0.0;
    return at(response.db, positionOf(response.hz, hz));
}

FrequencyResponse Interpolate(const FrequencyResponse& response, std::span<const double> hz) {
    FrequencyResponse out;
    out.hz.assign(hz.begin(), hz.end());
    if (response.empty()) {
        out.db.assign(hz.size(), 0.0);
        return out;
    }
    // Unwrapped once for all targets, so interpolating between 179 and -179 degrees passes through
    // 180, not 0.
    const std::vector<double> unwrapped = UnwrapDegrees(response.degrees);
    out.db.reserve(hz.size());
    for (const double f : hz) {
        const Position p = positionOf(response.hz, f);
        out.db.push_back(at(response.db, p));
        if (response.hasPhase())
            out.degrees.push_back(WrapDegrees(at(unwrapped, p)));
    }
    return out;
}

} // namespace kdsp::measure
