/*
 * Checks that a response's arrays agree in length and hold finite values over positive, strictly
 * increasing frequencies, and converts phase between continuous and wrapped forms.
 */
#include "measure/frequency_response.h"

#include <cmath>

namespace kdsp::measure {

bool IsWellFormed(const FrequencyResponse& response) {
    const std::size_t n = response.hz.size();
    if (response.db.size() != n || (response.hasPhase() && response.degrees.size() != n))
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(response.hz[i]) || response.hz[i] <= 0.0 ||
            !std::isfinite(response.db[i]))
            return false;
        if (i > 0 && response.hz[i] <= response.hz[i - 1])
            return false;
        if (response.hasPhase() && !std::isfinite(response.degrees[i]))
            return false;
    }
    return true;
}

std::vector<double> UnwrapDegrees(const std::vector<double>& degrees) {
    std::vector<double> unwrapped(degrees);
    double turns = 0.0;
    for (std::size_t i = 1; i < degrees.size(); ++i) {
        const double step = degrees[i] - degrees[i - 1];
        // The whole-turn correction accumulates along the curve: 170 then -170 is a step of -340,
        // which rounds to -1 turn, so turns becomes 1 and -170 becomes 190.
        turns -= std::round(step / 360.0);
        unwrapped[i] = degrees[i] + 360.0 * turns;
    }
    return unwrapped;
}

double WrapDegrees(double degrees) {
    // std::fmod keeps the argument's sign, so at most one correction is needed: 540 gives 180,
    // which is kept, and -180 becomes 180.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped > 180.0)
        wrapped -= 360.0;
    else if (wrapped <= -180.0)
        wrapped += 360.0;
    return wrapped;
}

} // namespace kdsp::measure
