/*
 * Builds the frequency and Q tables once from the box's tables, then maps a fractional index to a
 * value geometrically between neighbouring entries and maps a value back to its fractional index.
 * Gain is linear in its index instead.
 */
#include "tune/box_steps.h"

#include "model/value_scales.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>
#include <vector>

namespace kdsp::tune {

namespace {

// Built on first call and kept; it holds indices 0 to HighestFrequencyIndex inclusive.
const std::vector<double>& frequencies() {
    static const auto table = [] {
        std::vector<double> hz;
        for (int i = 0; i <= HighestFrequencyIndex; ++i)
            hz.push_back(static_cast<double>(FrequencyValue()[static_cast<std::size_t>(i)]));
        return hz;
    }();
    return table;
}

const std::vector<double>& qs() {
    static const auto table = [] {
        std::vector<double> values;
        for (std::string_view text : QText()) {
            double q = 0.0;
            std::from_chars(text.data(), text.data() + text.size(), q);
            values.push_back(q);
        }
        return values;
    }();
    return table;
}

// Geometric interpolation in a table of increasing positive values.
double logInterpolate(const std::vector<double>& table, double index) {
    const double top = static_cast<double>(table.size() - 1);
    index = std::clamp(index, 0.0, top);
    // Capping below at top-1 keeps below+1 inside the table; at index == top, t is 1 and the last
    // entry comes back.
    const auto below = static_cast<std::size_t>(std::min(std::floor(index), top - 1.0));
    const double t = index - static_cast<double>(below);
    // Entries 100 and 200 with t = 0.5 give 100·√2 ≈ 141.4.
    return table[below] * std::pow(table[below + 1] / table[below], t);
}

double logIndexOf(const std::vector<double>& table, double value) {
    // The negated test also sends NaN to index 0.
    if (!(value > table.front()))
        return 0.0;
    if (value >= table.back())
        return static_cast<double>(table.size() - 1);
    const auto upper = std::upper_bound(table.begin(), table.end(), value);
    // upper_bound finds the first entry above value, so table[below] ≤ value < table[below+1].
    const auto below = static_cast<std::size_t>(upper - table.begin() - 1);
    const double t = std::log(value / table[below]) / std::log(table[below + 1] / table[below]);
    return static_cast<double>(below) + t;
}

} // namespace

double FrequencyAt(double index) {
    return logInterpolate(frequencies(), index);
}

double QAt(double index) {
    return logInterpolate(qs(), index);
}

double GainAt(double index) {
    // Index 130 gives (130 − 120) · 0.2 = 2 dB.
    return (index - FlatGainIndex) * GainStepDb;
}

double FrequencyIndexOf(double hz) {
    return logIndexOf(frequencies(), hz);
}

double QIndexOf(double q) {
    return logIndexOf(qs(), q);
}

double GainIndexOf(double db) {
    // The result is not rounded, only clamped: −30 dB gives −150 + 120 = −30, which clamps to 0.
    return std::clamp(db / GainStepDb + FlatGainIndex, 0.0, double{HighestGainIndex});
}

} // namespace kdsp::tune
