#pragma once

#include "measure/sound_io.h"

namespace kdsp::audio {

// The system's sound devices through Qt Multimedia, for measuring. A
// QCoreApplication must exist; a run waits in a local event loop.
class QtSoundIo : public measure::SoundIo {
public:
    std::vector<measure::SoundDevice> outputs() override;
    std::vector<measure::SoundDevice> inputs() override;

    std::optional<std::vector<float>>
    playAndRecord(const measure::SoundDevice& output, const measure::SoundDevice& input,
                  std::span<const float> signal, std::size_t recordLength, int rate,
                  const Progress& progress, std::string& error) override;
    std::unique_ptr<measure::SoundStream> record(const measure::SoundDevice& input, int rate,
                                                 std::string& error) override;
};

} // namespace kdsp::audio
