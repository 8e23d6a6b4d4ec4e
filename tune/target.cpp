#include "tune/target.h"

#include <cmath>

namespace kdsp::tune {

std::vector<double> HouseCurveDb(const HouseCurve& curve, std::span<const double> hz) {
    std::vector<double> db;
    db.reserve(hz.size());
    for (double f : hz) {
        // A second-order shelf's shape in dB: smooth, half the lift at the
        // corner, no ripple.
        const double ratio = f / curve.lowCornerHz;
        double value = curve.lowLiftDb / (1.0 + ratio * ratio);
        if (f > curve.highStartHz)
            value += curve.highTiltDbPerOctave * std::log2(f / curve.highStartHz);
        db.push_back(value);
    }
    return db;
}

} // namespace kdsp::tune
