#pragma once

#include <span>
#include <vector>

namespace kdsp::tune {

// A house curve: a lift of the low end below a corner, and a gentle fall
// of the high end above a start frequency. All zero is flat.
struct HouseCurve {
    double lowLiftDb = 4.0;     // the lift far below the corner
    double lowCornerHz = 120.0; // half the lift here
    double highTiltDbPerOctave = -0.5;
    double highStartHz = 1000.0; // flat below
};

inline constexpr HouseCurve FlatTarget{0.0, 120.0, 0.0, 1000.0};

// The house curve in dB at each frequency of `hz`.
std::vector<double> HouseCurveDb(const HouseCurve& curve, std::span<const double> hz);

} // namespace kdsp::tune
