#pragma once

#include "chain/chain_settings.h"
#include "chain/delay_line.h"
#include "chain/filter_run.h"
#include "chain/gain_ramp.h"
#include "chain/peak_limiter.h"
#include "dsp/true_response.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace kdsp::chain {

inline constexpr double ChainSampleRate = dsp::BoxSampleRate;
// The output level a sample of 1.0 stands for, where the limiters' thresholds
// in dBu meet the samples.
inline constexpr double FullScaleDbu = 0.0;

// The sections that realise one filter setting: the equaliser's bands that
// are not flat, then the high-pass and the low-pass filter.
std::vector<dsp::BiquadCoefficients> FilterSections(const FilterSetting& filter);

// The response in dB on the graph's grid of exactly the filters the chain
// runs for `filter`: what the box does, beside the drawn curve.
void FilterTrueResponse(const FilterSetting& filter, dsp::ResponseSum& sum);

// The analogue inputs of one stretch of audio; a missing microphone is silent.
struct ChainInput {
    std::span<const float> musicLeft;
    std::span<const float> musicRight;
    std::span<const std::span<const float>> mics;
};

// The box's processing of music and microphones into its outputs, at the
// box's rate in single precision. Echo and reverb are not part of it.
class SignalChain {
public:
    explicit SignalChain(const ChainSettings& settings);

    // The settings of the next call to process(); changes are faded in over
    // its first block.
    void configure(const ChainSettings& settings);

    // Runs `frames` samples of every input (each at least that long) and
    // writes the outputs named by OutputNames() into `outputs`, in that order;
    // a null pointer leaves that output out (and its state still).
    void process(const ChainInput& input, std::span<float* const> outputs, std::size_t frames);

    // The position of an output in OutputNames(), -1 for an unknown name.
    static int outputIndex(std::string_view name);

private:
    static constexpr std::size_t Block = 256;

    struct MicPath {
        GainRamp gain{0.0};
        FilterRun filter;
        PeakLimiter limiter;
    };
    struct OutputPath {
        explicit OutputPath(int longestDelay) : delay(longestDelay) {}

        MusicFeed feed = MusicFeed::Both;
        bool main = false;
        GainRamp music{0.0};
        GainRamp mic{0.0};
        GainRamp unmuted{0.0};
        FilterRun filter;
        DelayLine delay;
        PeakLimiter limiter;
    };

    // Starts from the configured settings with nothing to fade from.
    void settle();
    void processBlock(const ChainInput& input, std::span<float* const> outputs, std::size_t offset,
                      std::size_t n);
    void runMusic(const ChainInput& input, std::size_t offset, std::size_t n, bool main);
    void runMics(const ChainInput& input, std::size_t offset, std::size_t n);
    void mixOutput(OutputPath& path, std::span<float> block);
    void finishOutput(OutputPath& path, std::span<float> block);

    GainRamp musicGain_{0.0};
    FilterRun musicLeft_;
    FilterRun musicRight_;
    FilterRun mainHighPassLeft_;
    FilterRun mainHighPassRight_;
    std::vector<MicPath> mics_;
    GainRamp micVolume_{0.0};
    std::vector<OutputPath> outputs_;

    // One block each: the music after its own filters, after the Main
    // high-pass, as mono sums, the microphone bus, and working space.
    std::vector<float> left_, right_, mono_, mainLeft_, mainRight_, mainMono_, micBus_, work_,
        scratch_;
};

} // namespace kdsp::chain
