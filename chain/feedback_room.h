#pragma once

#include "chain/filter_run.h"
#include "chain/signal_chain.h"
#include "measure/sound_io.h"
#include "model/parameter_store.h"

#include <functional>
#include <random>
#include <vector>

namespace kdsp::chain {

// A resonance of a room: where it rings and how far it stands out.
struct Resonance {
    double hz;
    double db;
};

// A room in which the box's microphone 1 hears the box's Main left output:
// the microphone's path through the signal chain as the box's store sets it,
// a room with resonances, a loop gain and back, with a little noise to ring
// with. Raising the microphone volume makes it howl at the resonances that
// lie where the loop's delay (256 samples) puts them in phase (multiples of
// 187.5 Hz). Time is the listener's: each hear() is one more stretch of
// sound.
class FeedbackRoom {
public:
    static constexpr std::size_t Block = 256;

    // `box`: the store of the box in the room, read at every hear() (not
    // before the first).
    FeedbackRoom(std::function<const ParameterStore&()> box, std::vector<Resonance> room,
                 double loopGainDb);

    // Appends the next `blocks` blocks the microphone hears.
    void hear(std::vector<float>& samples, std::size_t blocks);

private:
    std::function<const ParameterStore&()> box_;
    ParameterStore heardWith_;
    SignalChain chain_;
    FilterRun room_;
    float gain_;
    std::mt19937 noise_{3};
    std::vector<float> mic_ = std::vector<float>(Block);
    std::vector<float> back_ = std::vector<float>(Block);
    std::vector<float> silent_ = std::vector<float>(Block);
    std::vector<float> scratch_ = std::vector<float>(Block);
};

// A sound card whose one input is a microphone in a FeedbackRoom, for the
// demonstration and the tests: each take hears one tenth of a second.
class FeedbackRoomSoundIo : public measure::SoundIo {
public:
    explicit FeedbackRoomSoundIo(FeedbackRoom& room) : room_(room) {}

    std::vector<measure::SoundDevice> outputs() override { return {}; }
    std::vector<measure::SoundDevice> inputs() override;
    // It plays nothing: no measurement here.
    std::optional<std::vector<float>> playAndRecord(const measure::SoundDevice&,
                                                    const measure::SoundDevice&,
                                                    std::span<const float>, std::size_t, int,
                                                    const Progress&, std::string& error) override;
    std::unique_ptr<measure::SoundStream> record(const measure::SoundDevice& input, int rate,
                                                 std::string& error) override;

private:
    FeedbackRoom& room_;
};

} // namespace kdsp::chain
