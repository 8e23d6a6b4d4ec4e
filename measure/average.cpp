/*
 * Averages responses by turning each level into power, adding them at the first response's
 * frequencies, and giving the decibel value of the mean power.
 */
#include "measure/average.h"

#include "measure/log_grid.h"

#include <cmath>

namespace kdsp::measure {

FrequencyResponse AverageResponses(std::span<const FrequencyResponse> responses) {
    FrequencyResponse mean;
    if (responses.empty())
        return mean;
    mean.hz = responses.front().hz;
    std::vector<double> power(mean.size(), 0.0);
    for (const FrequencyResponse& response : responses) {
        const FrequencyResponse on = Interpolate(response, mean.hz);
        for (std::size_t i = 0; i < power.size(); ++i)
            power[i] += std::pow(10.0, on.db[i] / 10.0);
    }
    mean.db.reserve(power.size());
    // The count divides power before the logarithm, so levels of 0 dB and 10 dB average to about
    // 7.4 dB, not 5.
    for (const double p : power)
        mean.db.push_back(10.0 * std::log10(p / static_cast<double>(responses.size())));
    return mean;
}

} // namespace kdsp::measure
