/*
 * Simulates acoustic feedback between the box and a room. For each block, the microphone hears
 * noise plus the loop gain times the previous block's Main left output. That sound then runs
 * through a SignalChain built from the box's store, then through the room's resonance filters, and
 * is clipped before it feeds the next block. The loop's delay is therefore one Block. RoomStream
 * serves this sound as takes, and FeedbackRoomSoundIo offers it as a record-only input.
 */
#include "chain/feedback_room.h"

#include "dsp/filter_design.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kdsp::chain {

namespace {

constexpr float NoiseLevel = 1e-3f;
// 19 blocks of 256 samples are 4864 samples, about 0.101 s at 48 kHz.
constexpr std::size_t BlocksPerTake = 19; // 0.1 s at 48 kHz
constexpr double ResonanceQ = 20.0;

class RoomStream : public measure::SoundStream {
public:
    explicit RoomStream(FeedbackRoom& room) : room_(room) {}
    // Always succeeds and never sets the error.
    bool take(std::vector<float>& samples, std::string&) override {
        room_.hear(samples, BlocksPerTake);
        return true;
    }

private:
    FeedbackRoom& room_;
};

} // namespace

FeedbackRoom::FeedbackRoom(std::function<const ParameterStore&()> box, std::vector<Resonance> room,
                           double loopGainDb)
    : box_(std::move(box)), chain_(ReadChainSettings(heardWith_)),
      gain_(static_cast<float>(std::pow(10.0, loopGainDb / 20.0))) {
    std::vector<dsp::BiquadCoefficients> sections;
    for (const Resonance& r : room)
        sections.push_back(dsp::PeakingBiquad(r.hz, ResonanceQ, r.db));
    room_.design(sections);
}

void FeedbackRoom::hear(std::vector<float>& samples, std::size_t blocks) {
    // The chain is reconfigured only when the box's store differs from the copy last heard with.
    if (!(box_() == heardWith_)) {
        heardWith_ = box_();
        chain_.configure(ReadChainSettings(heardWith_));
    }
    std::uniform_real_distribution<float> uniform(-NoiseLevel, NoiseLevel);
    for (std::size_t b = 0; b < blocks; ++b) {
        for (std::size_t i = 0; i < Block; ++i)
            mic_[i] = uniform(noise_) + gain_ * back_[i];
        samples.insert(samples.end(), mic_.begin(), mic_.end());
        const std::array<std::span<const float>, 2> mics = {mic_, silent_};
        std::array<float*, 8> outputs{};
        // Only Main left gets a buffer, and the other seven entries stay null. The music inputs
        // and microphone 2 are silent.
        outputs.at(static_cast<std::size_t>(SignalChain::outputIndex("main.left"))) = back_.data();
        chain_.process({.musicLeft = silent_, .musicRight = silent_, .mics = mics}, outputs, Block);
        room_.process(back_, scratch_);
        // The amplifier clips.
        for (float& v : back_)
            v = std::clamp(v, -1.0f, 1.0f);
    }
}

std::vector<measure::SoundDevice> FeedbackRoomSoundIo::inputs() {
    return {{"room", "Microphone in the room", true}};
}

std::optional<std::vector<float>>
FeedbackRoomSoundIo::playAndRecord(const measure::SoundDevice&, const measure::SoundDevice&,
                                   std::span<const float>, std::size_t, int, const Progress&,
                                   std::string& error) {
    // Always fails.
    error = "the room's microphone only listens";
    return std::nullopt;
}

std::unique_ptr<measure::SoundStream> FeedbackRoomSoundIo::record(const measure::SoundDevice&, int,
                                                                  std::string&) {
    // The device and rate are ignored, and every stream reads the same room.
    return std::make_unique<RoomStream>(room_);
}

} // namespace kdsp::chain
