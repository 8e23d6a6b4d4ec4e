#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kdsp::measure {

// A sound device as the system lists it.
struct SoundDevice {
    std::string id;          // what selects it again
    std::string description; // what a person reads
    bool isDefault = false;
};

// A recording that runs for as long as it lives.
class SoundStream {
public:
    virtual ~SoundStream() = default;
    // Appends what was recorded since the last call (mono float, full scale
    // 1) to `samples`. False, with the reason in `error`, once the device
    // has failed, stopped or gone away.
    virtual bool take(std::vector<float>& samples, std::string& error) = 0;
};

// The sound card side of a measurement: playing a signal while recording.
// Implementations fail with a reason a person can act on: no such device,
// the device went away, it would not run at the rate asked for.
class SoundIo {
public:
    virtual ~SoundIo() = default;

    virtual std::vector<SoundDevice> outputs() = 0;
    virtual std::vector<SoundDevice> inputs() = 0;

    // Told how far a run has got, 0..1; returning false stops it.
    using Progress = std::function<bool(double done)>;

    // Starts recording `input`, then plays `signal` (mono float, full scale
    // 1) on `output`, both at `rate`, and returns the first `recordLength`
    // samples recorded (mono float). Nothing, with the reason in `error`,
    // when a device cannot be opened at that rate, stops or disappears
    // midway, or delivers nothing in time, or when `progress` stops it.
    virtual std::optional<std::vector<float>>
    playAndRecord(const SoundDevice& output, const SoundDevice& input,
                  std::span<const float> signal, std::size_t recordLength, int rate,
                  const Progress& progress, std::string& error) = 0;

    // Starts recording `input` at `rate`, to be taken as it comes. Nothing,
    // with the reason in `error`, when the device is gone or will not run
    // at that rate.
    virtual std::unique_ptr<SoundStream> record(const SoundDevice& input, int rate,
                                                std::string& error) = 0;
};

// The device a person named among `devices`: by id, else by description,
// else the one whose description contains `wanted` ignoring case; the
// default one (else the first) when `wanted` is empty. Nothing, with the
// reason in `error`, when none or several match or there are none.
std::optional<SoundDevice> ChooseDevice(const std::vector<SoundDevice>& devices,
                                        const std::string& wanted, const char* kind,
                                        std::string& error);

} // namespace kdsp::measure
