#pragma once

#include "measure/sound_io.h"

#include <functional>

namespace kdsp::test {

// Sound devices that play into a function: it gets what is played and
// gives what the input heard, or fails with a reason.
class FakeSoundIo : public measure::SoundIo {
public:
    using Room = std::function<std::optional<std::vector<float>>(
        std::span<const float> played, std::size_t length, const Progress& progress,
        std::string& error)>;

    std::vector<measure::SoundDevice> outputList{{"out", "Speaker", true}};
    std::vector<measure::SoundDevice> inputList{{"in", "Microphone", true}};
    Room room;
    int runs = 0;

    std::vector<measure::SoundDevice> outputs() override { return outputList; }
    std::vector<measure::SoundDevice> inputs() override { return inputList; }
    std::optional<std::vector<float>>
    playAndRecord(const measure::SoundDevice&, const measure::SoundDevice&,
                  std::span<const float> signal, std::size_t recordLength, int,
                  const Progress& progress, std::string& error) override {
        ++runs;
        return room(signal, recordLength, progress, error);
    }
    // The panel plays and records together only.
    std::unique_ptr<measure::SoundStream> record(const measure::SoundDevice&, int,
                                                 std::string& error) override {
        error = "no recording alone";
        return nullptr;
    }
};

// A room that gives back what is played `gain` times as loud, 5 ms late,
// reporting its progress half way.
inline FakeSoundIo::Room PlainRoom(float gain) {
    return [gain](std::span<const float> played, std::size_t length,
                  const measure::SoundIo::Progress& progress,
                  std::string& error) -> std::optional<std::vector<float>> {
        if (progress && !progress(0.5)) {
            error = "stopped";
            return std::nullopt;
        }
        std::vector<float> heard(length, 0.0f);
        constexpr std::size_t Late = 240;
        for (std::size_t i = 0; i < played.size() && i + Late < length; ++i)
            heard[i + Late] = std::clamp(played[i] * gain, -1.0f, 1.0f);
        return heard;
    };
}

} // namespace kdsp::test
