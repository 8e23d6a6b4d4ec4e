#pragma once

#include "measure/frequency_response.h"
#include "measure/log_grid.h"

#include <cmath>
#include <vector>

namespace kdsp::test {

// A room response made of bumps in log frequency: resonances, dips and a
// roll-off, with nothing in common with the box's filters.
struct Bump {
    double hz;
    double db;
    double octaves; // width at half height
};

inline measure::FrequencyResponse SyntheticRoom(const std::vector<Bump>& bumps,
                                                double rollOffHz = 0.0) {
    measure::FrequencyResponse room;
    room.hz = measure::LogFrequencies(10.0, 24000.0, 96);
    for (double f : room.hz) {
        double db = 0.0;
        for (const Bump& b : bumps) {
            const double d = std::log2(f / b.hz) / (b.octaves / 2.0);
            db += b.db * std::exp(-std::log(2.0) * d * d);
        }
        if (rollOffHz > 0.0)
            db -= 10.0 * std::log10(1.0 + std::pow(f / rollOffHz, 4.0));
        room.db.push_back(db);
    }
    return room;
}

// A karaoke room's typical faults: modes below 200 Hz, a dip, a bright
// band and a falling top.
inline measure::FrequencyResponse TypicalRoom() {
    return SyntheticRoom(
        {{48, 7, 0.25}, {95, 5, 0.3}, {170, -4, 0.4}, {640, 2.5, 1.0}, {3200, 3, 0.8}}, 12000);
}

inline measure::FrequencyResponse Flat() {
    return {{20.0, 20000.0}, {0.0, 0.0}, {}};
}

} // namespace kdsp::test
