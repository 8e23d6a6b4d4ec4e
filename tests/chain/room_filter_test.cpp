/*
 * Tests RoomFilter, which turns a measured frequency response of (hz, dB) points into an impulse
 * of RoomFilter::Taps taps at 48 kHz and filters float samples in place, and MinimumPhaseImpulse,
 * which builds such an impulse. Room wraps two vectors into a response. The checks are that a flat
 * room acts as a pure delay, that sines leave at the room's level, that the impulse's energy comes
 * early, and that the shipped room files parse and realise to their own levels.
 */
#include "chain/room_filter.h"
#include "measure/log_grid.h"
#include "measure/response_text.h"

#include <cmath>
#include <complex>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace kdsp::chain {
namespace {

constexpr double RoomSampleRate = 48000.0;

measure::FrequencyResponse Room(std::vector<double> hz, std::vector<double> db) {
    measure::FrequencyResponse r;
    r.hz = std::move(hz);
    r.db = std::move(db);
    return r;
}

TEST(RoomFilter, FlatRoomIsAPureDelay) {
    RoomFilter room(Room({20.0, 20000.0}, {0.0, 0.0}), 2.0, RoomSampleRate);
    // The 96 samples beyond Taps match 2.0 ms at 48 kHz.
    EXPECT_EQ(room.latency(), RoomFilter::Taps + 96);
    std::vector<float> x(3 * RoomFilter::Taps, 0.0f);
    x[10] = 1.0f;
    room.process(x);
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(x[i], i == 10 + room.latency() ? 1.0 : 0.0, 1e-3) << i;
}

// A sine through the room comes out at the room's level for its frequency,
// and the filter's energy comes first, as a minimum-phase filter's does.
TEST(RoomFilter, SinesComeOutAtTheRoomsLevel) {
    const measure::FrequencyResponse shape =
        Room({20.0, 100.0, 1000.0, 10000.0, 20000.0}, {6.0, 6.0, 0.0, -8.0, -8.0});
    const double frequencies[] = {40.0, 300.0, 1000.0, 3000.0, 15000.0};
    for (const double hz : frequencies) {
        RoomFilter room(shape, 0.0, RoomSampleRate);
        std::vector<float> x(6 * RoomFilter::Taps);
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = static_cast<float>(0.1 * std::sin(2.0 * std::numbers::pi * hz *
                                                     static_cast<double>(i) / RoomSampleRate));
        room.process(x);
        double peak = 0.0;
        // Peaks are read only from 4 × Taps on, past the start-up of the filter, and are compared
        // in dB with LevelAt of the shape.
        for (std::size_t i = 4 * RoomFilter::Taps; i < x.size(); ++i)
            peak = std::max(peak, static_cast<double>(std::fabs(x[i])));
        EXPECT_NEAR(20.0 * std::log10(peak / 0.1), measure::LevelAt(shape, hz), 0.3) << hz;
    }
    RoomFilter room(shape, 0.0, RoomSampleRate);
    // More than 90% of the energy in the first 256 taps shows that the filter responds early.
    double early = 0.0, all = 0.0;
    for (std::size_t i = 0; i < room.impulse().size(); ++i) {
        const double e = room.impulse()[i] * room.impulse()[i];
        all += e;
        if (i < 256)
            early += e;
    }
    EXPECT_GT(early / all, 0.9);
}

} // namespace
} // namespace kdsp::chain

namespace kdsp::chain {
namespace {

// The shipped rooms read and realise: the level of the realised filter at
// the points of the file between its modes follows the file.
TEST(RoomFilter, ShippedRoomsReadAndRealise) {
    for (const char* name : {"small_ktv_room.txt", "banquet_hall.txt", "living_room.txt"}) {
        // KDSP_SOURCE_DIR must be defined when the tests are built, pointing at the source tree
        // that holds sim/rooms.
        std::ifstream file(std::string(KDSP_SOURCE_DIR) + "/sim/rooms/" + name);
        ASSERT_TRUE(file) << name;
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        std::string error;
        const auto room = measure::ParseResponseText(text, error);
        ASSERT_TRUE(room.has_value()) << name << ": " << error;
        EXPECT_GT(room->size(), 400u) << name;
        const std::vector<float> h = MinimumPhaseImpulse(*room, RoomFilter::Taps, RoomSampleRate);
        for (const double hz : {250.0, 1000.0, 5000.0}) {
            // A direct sum of h[i] times e^(−j2πf·i/48000) gives the filter's complex response at
            // f, and its magnitude in dB must lie within 0.5 dB of the file's level.
            std::complex<double> sum = 0.0;
            for (std::size_t i = 0; i < h.size(); ++i)
                sum += static_cast<double>(h[i]) *
                       std::polar(1.0, -2.0 * std::numbers::pi * hz * static_cast<double>(i) /
                                           RoomSampleRate);
            EXPECT_NEAR(20.0 * std::log10(std::abs(sum)), measure::LevelAt(*room, hz), 0.5)
                << name << " at " << hz;
        }
    }
}

} // namespace
} // namespace kdsp::chain
