#pragma once

#include "measure/sound_io.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace kdsp::test {

// A sound card whose output reaches its input through a gain and a delay,
// with noise; or that fails the way real ones do.
class FakeSoundIo : public measure::SoundIo {
public:
    double gain = 0.5;
    std::size_t delay = 480;
    double noise = 1e-5; // rms
    std::string failure; // when set, every run fails with it
    int goneOnRun = 0;   // the input goes away during this run (from 1)
    int deviceRate = 48000;
    std::size_t delivered = SIZE_MAX; // samples a run gives back at most
    bool garbled = false;             // a sample comes back as no number
    int runs = 0;
    std::vector<measure::SoundDevice> outputDevices{{"out-1", "Speakers", true},
                                                    {"out-2", "Room sink", false}};
    std::vector<measure::SoundDevice> inputDevices{{"in-1", "Microphone", true}};
    std::string lastOutput, lastInput;

    std::vector<measure::SoundDevice> outputs() override { return outputDevices; }
    std::vector<measure::SoundDevice> inputs() override { return inputDevices; }

    std::optional<std::vector<float>>
    playAndRecord(const measure::SoundDevice& output, const measure::SoundDevice& input,
                  std::span<const float> signal, std::size_t recordLength, int rate,
                  const Progress& progress, std::string& error) override {
        ++runs;
        lastOutput = output.id;
        lastInput = input.id;
        if (!failure.empty()) {
            error = failure;
            return std::nullopt;
        }
        if (rate != deviceRate) {
            error = "the output device '" + output.description + "' does not run at " +
                    std::to_string(rate) + " Hz (it runs at " + std::to_string(deviceRate) + " Hz)";
            return std::nullopt;
        }
        if (progress && !progress(0.5)) {
            error = "stopped";
            return std::nullopt;
        }
        if (runs == goneOnRun) {
            error = "the sound input device '" + input.description + "' went away";
            return std::nullopt;
        }
        std::vector<float> recorded(recordLength, 0.0f);
        for (std::size_t i = 0; i < signal.size() && i + delay < recordLength; ++i)
            recorded[i + delay] = static_cast<float>(gain * signal[i]);
        std::mt19937 random(static_cast<std::uint32_t>(runs));
        for (float& v : recorded) {
            const double uniform = static_cast<double>(random()) / 4294967295.0 * 2.0 - 1.0;
            v = std::clamp(v + static_cast<float>(noise * std::sqrt(3.0) * uniform), -1.0f, 1.0f);
        }
        recorded.resize(std::min(recordLength, delivered));
        if (garbled && !recorded.empty())
            recorded.back() = std::numeric_limits<float>::quiet_NaN();
        return recorded;
    }

    // The measurements here play and record together only.
    std::unique_ptr<measure::SoundStream> record(const measure::SoundDevice&, int,
                                                 std::string& error) override {
        error = "no recording alone";
        return nullptr;
    }
};

} // namespace kdsp::test
