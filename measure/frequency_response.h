#pragma once

#include <cstddef>
#include <vector>

namespace kdsp::measure {

// A measured or target frequency response: one level per frequency, with
// the phase where it is known. Frequencies are positive and strictly
// increasing; `degrees` is empty or holds one value per frequency.
struct FrequencyResponse {
    std::vector<double> hz;
    std::vector<double> db;
    std::vector<double> degrees;

    std::size_t size() const { return hz.size(); }
    bool empty() const { return hz.empty(); }
    bool hasPhase() const { return !degrees.empty(); }
};

// Whether `response` keeps the promises above (and all values are finite).
bool IsWellFormed(const FrequencyResponse& response);

// Phase in degrees made continuous: each step between neighbours is
// brought within +-180 by whole turns.
std::vector<double> UnwrapDegrees(const std::vector<double>& degrees);

// A phase brought into (-180, 180].
double WrapDegrees(double degrees);

} // namespace kdsp::measure
