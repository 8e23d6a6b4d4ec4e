/*
 * Feeds HowlDetector one synthetic spectrum at a time and checks which peaks it confirms. A howl
 * needs a narrow peak seen in three frames that holds or grows and stands well out. building()
 * flags one that is still climbing, reset() forgets the frames seen, and frames too short to hold
 * a peak yield nothing.
 */
#include "tune/howl_detector.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace kdsp::tune {
namespace {

// A 4096-point transform at 48 kHz: about 11.7 Hz a bin, and 2049 bins is 4096 / 2 + 1.
constexpr double DetectorBinHz = 48000.0 / 4096.0;
constexpr std::size_t Bins = 2049;

// A flat -80 dB spectrum with a ripple, plus a peak at `hz` of `db` above
// it, `widthBins` wide at 6 dB down.
std::vector<double> frame(double hz, double db, double widthBins) {
    std::vector<double> levels(Bins);
    for (std::size_t k = 0; k < Bins; ++k) {
        // The sine gives the floor about 2 dB of ripple either way, repeating every 9 bins or so,
        // so the floor is never flat.
        levels[k] = -80.0 + 2.0 * std::sin(0.7 * static_cast<double>(k));
        if (db > 0.0) {
            // d is the distance from the peak's bin in half-widths; at d = 1 the parabola is 6 dB
            // below its top, so widthBins is the width 6 dB down. A peak at 2000 Hz sits near bin
            // 170.7.
            const double d = (static_cast<double>(k) - hz / DetectorBinHz) / (widthBins / 2.0);
            levels[k] = std::max(levels[k], -80.0 + db - 6.0 * d * d);
        }
    }
    return levels;
}

TEST(HowlDetector, ConfirmsOnlyANarrowPeakThatHoldsOrGrows) {
    const struct {
        const char* what;
        std::vector<double> levelsDb; // peak height of each frame, 0 for none
        double widthBins;
        bool howl;
        bool building; // not yet a howl, but on its way
    } cases[] = {
        {"grows over three frames", {20, 26, 32}, 2.0, true, false},
        {"holds", {30, 30, 30}, 2.0, true, false},
        {"only two frames", {0, 30, 30}, 2.0, false, false},
        {"falls away", {36, 30, 24}, 2.0, false, false},
        {"too weak", {10, 11, 12}, 2.0, false, false},
        {"grows into the howl's prominence", {12, 14, 16}, 2.0, false, true},
        {"weak and holding: a tone, not a howl", {12, 12, 12}, 2.0, false, false},
        {"too broad: a resonance of the music, not a howl", {30, 30, 30}, 40.0, false, false},
        {"too broad and growing", {10, 12, 14}, 40.0, false, false},
    };
    for (const auto& c : cases) {
        // A new detector per case, so no case sees the peaks of another.
        HowlDetector detector(DetectorBinHz);
        std::optional<Howl> found;
        for (double db : c.levelsDb)
            found = detector.add(frame(2000.0, db, c.widthBins));
        EXPECT_EQ(found.has_value(), c.howl) << c.what;
        EXPECT_EQ(detector.building(), c.building) << c.what;
        if (found && c.howl) {
            EXPECT_NEAR(found->hz, 2000.0, DetectorBinHz / 2) << c.what;
            EXPECT_GT(found->prominenceDb, 15.0) << c.what;
        }
    }
}

TEST(HowlDetector, AResetForgetsThePeaksSeen) {
    HowlDetector detector(DetectorBinHz);
    detector.add(frame(1000.0, 30, 2));
    detector.add(frame(1000.0, 30, 2));
    detector.reset();
    // After the reset the two earlier frames no longer count, so only the third new frame confirms
    // the howl.
    EXPECT_FALSE(detector.add(frame(1000.0, 30, 2)));
    EXPECT_FALSE(detector.add(frame(1000.0, 30, 2)));
    EXPECT_TRUE(detector.add(frame(1000.0, 30, 2)));
}

TEST(HowlDetector, TakesFramesTooShortToHoldAPeak) {
    HowlDetector detector(DetectorBinHz);
    // Lengths from 0 to 5 bins must return no howl rather than fail.
    for (std::size_t n : {0u, 1u, 3u, 5u})
        EXPECT_FALSE(detector.add(std::vector<double>(n, -50.0))) << n;
}

} // namespace
} // namespace kdsp::tune
