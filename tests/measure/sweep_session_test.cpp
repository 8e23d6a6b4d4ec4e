/*
 * Tests `MeasureWithSweeps` against a `FakeSoundIo` that plays sweeps to an output and returns
 * them on an input, and tests `ChooseDevice`, which picks a device from a list by the text asked
 * for. Fields of the fake such as gain, noise, delay and failure arrange each fault. The session
 * returns either a report (response, one delay per sweep, peak level, peak-to-noise) or nothing
 * with the reason in `error`. The progress callback receives the fraction done; returning false
 * stops the measurement.
 */
#include "fake_sound_io.h"
#include "measure/log_grid.h"
#include "measure/sweep_session.h"

#include <gtest/gtest.h>

namespace kdsp::measure {
namespace {

// A 0.5 s sweep read at only three frequencies, so each run stays short.
MeasureSettings quickSettings() {
    MeasureSettings settings;
    settings.sweep.seconds = 0.5;
    settings.hz = LogFrequencies(20.0, 20000.0, 3);
    return settings;
}

TEST(SweepSession, MeasuresTheLoopAndAveragesItsSweeps) {
    test::FakeSoundIo sound;
    MeasureSettings settings = quickSettings();
    settings.averages = 3;
    std::vector<double> progress;
    std::string error;
    // The callback records each progress value and returns true to go on, using the comma
    // operator.
    const auto report = MeasureWithSweeps(
        sound, sound.outputs()[1], sound.inputs()[0], settings,
        [&](double done) { return progress.push_back(done), true; }, error);
    ASSERT_TRUE(report) << error;
    // One run of the fake per average.
    EXPECT_EQ(sound.runs, 3);
    // Choosing `outputs()[1]` must reach the fake as "out-2".
    EXPECT_EQ(sound.lastOutput, "out-2");
    EXPECT_EQ(report->response.hz, settings.hz);
    for (const double db : report->response.db)
        EXPECT_NEAR(db, -6.02, 0.05);
    ASSERT_EQ(report->delays.size(), 3u);
    EXPECT_NEAR(report->delays[0], 0.01, 1e-9);
    // -12.04 dBFS is 20·log10(0.25).
    EXPECT_NEAR(report->peakDbfs, -12.04, 0.05);
    EXPECT_GT(report->peakToNoiseDb, 60.0);
    // Progress is reported at the middle of each sweep: (k + 0.5)/3 for k = 0, 1, 2.
    EXPECT_EQ(progress, (std::vector<double>{0.5 / 3, 1.5 / 3, 2.5 / 3}));
}

// Everything a sound card or a room can do wrong ends the measurement with
// the reason, and nothing measured.
TEST(SweepSession, FailsWithTheReason) {
    // Each case names a fault, changes the fake or the settings through `arrange`, and gives the
    // start of the expected error.
    struct Case {
        const char* name;
        void (*arrange)(test::FakeSoundIo&, MeasureSettings&);
        const char* error;
    };
    // The "cut short" message shows that 24000 delivered samples read as 500 ms, which is 48
    // samples per millisecond.
    const Case cases[] = {
        {"device fails", [](auto& s, auto&) { s.failure = "the output device went away"; },
         "the output device went away"},
        {"clipping", [](auto& s, auto&) { s.gain = 4.0; },
         "the input clipped: lower the output level or the input's gain"},
        {"silence", [](auto& s, auto&) { s.gain = 0.0, s.noise = 0.0; },
         "the input heard nothing (peak -300.0 dBFS): check that the microphone "
         "is connected and on, and that the output plays"},
        {"noise", [](auto& s, auto&) { s.gain = 0.01, s.noise = 0.2; },
         "the sweep hardly stands out of the noise"},
        {"gone on the second sweep", [](auto& s, auto& m) { s.goneOnRun = 2, m.averages = 3; },
         "the sound input device 'Microphone' went away"},
        {"cut short", [](auto& s, auto&) { s.delivered = 24000; },
         "the sound input delivered only 500 of the 3000 ms to record"},
        {"garbled", [](auto& s, auto&) { s.garbled = true; },
         "the sound input delivered samples that are no numbers"},
        {"late", [](auto& s, auto&) { s.delay = 96000; },
         "the sound came back 2000 ms late, too late for the 2000 ms recorded after the sweep"},
        {"settings", [](auto&, auto& m) { m.averages = 0; },
         "these sweep settings make no measurement"},
        {"stopped", [](auto&, auto&) {}, "stopped"},
    };
    for (const Case& c : cases) {
        test::FakeSoundIo sound;
        MeasureSettings settings = quickSettings();
        c.arrange(sound, settings);
        std::string error;
        // Only the "stopped" case has its callback return false, and the session must then fail
        // with "stopped".
        const bool stop = std::string(c.name) == "stopped";
        const auto report = MeasureWithSweeps(
            sound, sound.outputs()[0], sound.inputs()[0], settings, [&](double) { return !stop; },
            error);
        EXPECT_FALSE(report) << c.name;
        // Only the start of each message is compared; the session may add more after it.
        EXPECT_TRUE(error.starts_with(c.error)) << c.name << ": " << error;
    }
}

TEST(SoundDevices, ChoosesByIdDescriptionOrAUniquePart) {
    // Only "alsa.room" carries true in the third field, and it is the device an empty request
    // picks.
    const std::vector<SoundDevice> devices{
        {"alsa.front", "Front speakers", false},
        {"alsa.room", "Room speakers", true},
        {"usb.mic", "USB measurement microphone", false},
    };
    struct Case {
        std::string wanted;
        const char* chosen; // nullptr: refused
        const char* error;
    };
    // A request matches by id, by description, or by a part found case-insensitively
    // ("MEASUREMENT" finds the microphone); a part matching two devices, or none, is refused.
    const Case cases[] = {
        {"", "alsa.room", ""},
        {"usb.mic", "usb.mic", ""},
        {"Front speakers", "alsa.front", ""},
        {"MEASUREMENT", "usb.mic", ""},
        {"speakers", nullptr,
         "'speakers' matches 2 sound output devices (kdsp measure --list-devices shows them)"},
        {"hdmi", nullptr,
         "no sound output device matches 'hdmi' (kdsp measure --list-devices shows them)"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto device = ChooseDevice(devices, c.wanted, "output", error);
        if (c.chosen) {
            ASSERT_TRUE(device) << c.wanted << ": " << error;
            EXPECT_EQ(device->id, c.chosen);
        } else {
            EXPECT_FALSE(device) << c.wanted;
            EXPECT_EQ(error, c.error);
        }
    }
    std::string error;
    // An empty list fails for any request, and the message names the kind of device.
    EXPECT_FALSE(ChooseDevice({}, "", "input", error));
    EXPECT_EQ(error, "no sound input device");
    // When no device carries true, an empty request takes the first one.
    EXPECT_EQ(ChooseDevice({{"a", "A", false}, {"b", "B", false}}, "", "input", error)->id, "a");
}

} // namespace
} // namespace kdsp::measure
