// A sweep through each shipped room, realised as the simulated box places
// it after its output, with noise, comes back as the room's realised
// filter does.
#include "chain/room_filter.h"
#include "measure/impulse.h"
#include "measure/log_grid.h"
#include "measure/response_text.h"
#include "measure/smoothing.h"
#include "measure/sweep.h"

#include <cmath>
#include <complex>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <sstream>

namespace kdsp::measure {
namespace {

constexpr int RoomSampleRate = 48000;

FrequencyResponse readRoom(const std::string& name) {
    std::ifstream in(std::string(KDSP_SOURCE_DIR) + "/sim/rooms/" + name);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto room = ParseResponseText(text.str(), error);
    EXPECT_TRUE(room) << name << ": " << error;
    return room.value_or(FrequencyResponse{});
}

// The gain in dB of an impulse response at `hz`.
double gainDb(const std::vector<float>& impulse, double hz) {
    std::complex<double> sum;
    for (std::size_t n = 0; n < impulse.size(); ++n)
        sum +=
            static_cast<double>(impulse[n]) *
            std::polar(1.0, -2.0 * std::numbers::pi * hz * static_cast<double>(n) / RoomSampleRate);
    return 20.0 * std::log10(std::abs(sum));
}

// Both sides smoothed alike (1/24 octave), so that what is compared is the
// measurement, not the noise of single points.
TEST(RoomSweep, EachShippedRoomComesBackAsItsRealisedFilter) {
    const SweepSettings settings{RoomSampleRate, 5.0, 10.0, 23000.0, 0.5};
    const Smoothing smoothing{Smoothing::Kind::Octave, 24};
    const auto grid = LogFrequencies(20.0, 20000.0, 96);
    for (const char* name : {"banquet_hall.txt", "living_room.txt", "small_ktv_room.txt"}) {
        const FrequencyResponse room = readRoom(name);
        chain::RoomFilter filter(room, 5.0, RoomSampleRate);
        std::vector<float> recording = MakeSweep(settings);
        recording.resize(recording.size() + RoomSampleRate, 0.0f);
        filter.process(recording);
        // White noise 40 dB under the sweep's level.
        std::mt19937 random(5);
        const double noise = 0.5 / std::sqrt(2.0) * 0.01 * std::sqrt(12.0);
        for (float& v : recording)
            v += static_cast<float>(noise * (static_cast<double>(random()) / 4294967295.0 - 0.5));
        SweepInverse inverse(settings, recording.size());
        const auto impulse = inverse.deconvolve(recording);
        const auto windowed =
            WindowImpulse(impulse, RoomSampleRate, ImpulseWindow{}, RoomSampleRate);
        EXPECT_EQ(windowed.arrival, filter.latency()) << name;
        const auto measured = Smooth(ResponseOf(windowed, RoomSampleRate, grid), smoothing);
        FrequencyResponse realised{grid, {}, {}};
        for (const double hz : grid)
            realised.db.push_back(gainDb(filter.impulse(), hz));
        realised = Smooth(realised, smoothing);
        for (std::size_t i = 0; i < grid.size(); ++i) {
            if (grid[i] >= 30.0 && grid[i] <= 16000.0) {
                EXPECT_NEAR(measured.db[i], realised.db[i], 0.1) << name << " " << grid[i] << " Hz";
            }
        }
    }
}

} // namespace
} // namespace kdsp::measure
