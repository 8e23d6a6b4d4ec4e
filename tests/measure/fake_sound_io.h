#pragma once

#include "measure/sound_io.h"

#include <cmath>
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
    int runs = 0;
    std::vector<measure::SoundDevice> outputDevices{{"out-1", "Speakers", true},
                                                    {"out-2", "Room sink", false}};
    std::vector<measure::SoundDevice> inputDevices{{"in-1", "Microphone", true}};
    std::string lastOutput, lastInput;

    std::vector<measure::SoundDevice> outputs() override { return outputDevices; }
    std::vector<measure::SoundDevice> inputs() override { return inputDevices; }

    std::optional<std::vector<float>>
    playAndRecord(const measure::SoundDevice& output, const measure::SoundDevice& input,
                  std::span<const float> signal, std::size_t recordLength, int,
                  const Progress& progress, std::string& error) override {
        ++runs;
        lastOutput = output.id;
        lastInput = input.id;
        if (!failure.empty()) {
            error = failure;
            return std::nullopt;
        }
        if (progress && !progress(0.5)) {
            error = "stopped";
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
