/*
 * Runs the box's audio in blocks of at most Block samples. The music pair is gained, filtered and
 * mixed to mono, and then high-passed for Main when a Main output is asked for. Each microphone is
 * gained, filtered and limited into one bus, and the bus is scaled by the mic volume. Each
 * requested output mixes its feed with the bus, then is filtered, delayed, limited and muted.
 * configure() only sets targets and designs filters, so the next block fades to them; settle()
 * removes that fade, and the constructor uses it. FilterSections() also feeds
 * FilterTrueResponse(), so the drawn true response uses the very sections the chain runs.
 */
#include "chain/signal_chain.h"

#include <algorithm>
#include <cmath>

namespace kdsp::chain {

namespace {

// Longest output delay. Every output's delay line is sized for it at construction.
constexpr double LongestDelayMs = 50.0;

double Linear(double db) {
    return std::pow(10.0, db / 20.0);
}

// An inversion is a negated linear gain, so flipping the polarity ramps through the same GainRamp
// as a level change.
double Signed(const MixSetting& mix) {
    return mix.inverted ? -mix.level : mix.level;
}

// When CrossoverBiquads rejects the setting, nothing is added, and that side stays unfiltered.
void AppendCrossover(std::vector<dsp::BiquadCoefficients>& sections, const CrossoverSetting& c,
                     bool lowPass) {
    dsp::BiquadCascade cascade;
    if (!dsp::CrossoverBiquads(cascade, c.kind, lowPass, c.hz, ChainSampleRate))
        return;
    for (int i = 0; i < cascade.count; ++i)
        sections.push_back(cascade.sections[static_cast<std::size_t>(i)]);
}

std::vector<dsp::BiquadCoefficients> CrossoverSections(const CrossoverSetting& c, bool lowPass) {
    std::vector<dsp::BiquadCoefficients> sections;
    AppendCrossover(sections, c, lowPass);
    return sections;
}

void SetLimiter(PeakLimiter& limiter, const LimiterSetting& s) {
    // Thresholds are in dBu; subtracting FullScaleDbu gives dB relative to a sample of 1.0. With
    // FullScaleDbu at 0, a threshold of 6 dBu becomes a linear level of about 2.0.
    limiter.set(s.present, s.thresholdDb - FullScaleDbu, s.releaseMs, s.ratio, ChainSampleRate);
}

// A view of the first n samples of a per-block buffer. n never exceeds Block, the size the
// constructor gives each buffer.
std::span<float> Head(std::vector<float>& buffer, std::size_t n) {
    return std::span<float>(buffer).first(n);
}

} // namespace

std::vector<dsp::BiquadCoefficients> FilterSections(const FilterSetting& filter) {
    std::vector<dsp::BiquadCoefficients> sections;
    if (!filter.eqBypassed) {
        for (const EqBandSetting& band : filter.bands) {
            // A band of 0 dB is exactly flat; leaving it out saves its work.
            if (band.gainDb == 0.0 && band.type < dsp::HighPassBand)
                continue;
            dsp::BiquadCascade cascade;
            // A band the designer rejects is left out; the other bands and the crossovers still
            // run.
            if (!dsp::BandBiquads(cascade, band.type, band.hz, band.q, band.gainDb,
                                  ChainSampleRate))
                continue;
            for (int i = 0; i < cascade.count; ++i)
                sections.push_back(cascade.sections[static_cast<std::size_t>(i)]);
        }
    }
    // The crossovers follow the bands and are added even when the equaliser is bypassed.
    AppendCrossover(sections, filter.highPass, false);
    AppendCrossover(sections, filter.lowPass, true);
    return sections;
}

void FilterTrueResponse(const FilterSetting& filter, dsp::ResponseSum& sum) {
    // Zeroed first, so the sum holds this filter alone and not an earlier one.
    sum.fill(0.0);
    dsp::AddGridResponse(FilterSections(filter), sum, ChainSampleRate);
}

SignalChain::SignalChain(const ChainSettings& settings) {
    // Each working buffer gets one Block of zeros, so Head() can take any block length up to
    // Block.
    for (std::vector<float>* buffer : {&left_, &right_, &mono_, &mainLeft_, &mainRight_, &mainMono_,
                                       &micBus_, &work_, &scratch_})
        buffer->assign(Block, 0.0f);
    // Capacity of each output delay line in samples; at 48000 Hz it would be 2400.
    const auto longest = static_cast<int>(std::lround(LongestDelayMs * ChainSampleRate / 1000.0));
    for (const std::string& name : OutputNames()) {
        OutputPath& path = outputs_.emplace_back(longest);
        // Outputs named "main...." are fed the music after the Main high-pass in mixOutput().
        path.main = name.starts_with("main.");
    }
    // configure() must come first: it creates the mic paths and sets the targets that settle()
    // then jumps to. Otherwise the first block would ramp up from the gains of 0 the members start
    // with.
    configure(settings);
    settle();
}

void SignalChain::settle() {
    musicGain_.settle();
    for (MicPath& mic : mics_)
        mic.gain.settle();
    micVolume_.settle();
    for (OutputPath& path : outputs_) {
        for (GainRamp* ramp : {&path.music, &path.mic, &path.unmuted})
            ramp->settle();
        path.delay.settle();
    }
    for (FilterRun* run : {&musicLeft_, &musicRight_, &mainHighPassLeft_, &mainHighPassRight_})
        run->clear();
    for (MicPath& mic : mics_)
        mic.filter.clear();
    for (OutputPath& path : outputs_)
        path.filter.clear();
}

int SignalChain::outputIndex(std::string_view name) {
    // The index follows OutputNames() order, the order in which the constructor built outputs_. It
    // therefore also indexes outputs_ and the pointers passed to process().
    const std::vector<std::string> names = OutputNames();
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

void SignalChain::configure(const ChainSettings& settings) {
    musicGain_.setTarget(Linear(settings.musicGainDb));
    musicLeft_.design(FilterSections(settings.musicLeft));
    musicRight_.design(FilterSections(settings.musicRight));
    // Both Main channels get the same sections, each in its own FilterRun so that their states
    // stay apart.
    const auto mainHighPass = CrossoverSections(settings.musicToMainHighPass, false);
    mainHighPassLeft_.design(mainHighPass);
    mainHighPassRight_.design(mainHighPass);

    // Resizing keeps the existing mic paths and their state. A new mic starts at a gain of 0 and
    // ramps to its target over the next block.
    mics_.resize(settings.mics.size());
    for (std::size_t i = 0; i < settings.mics.size(); ++i) {
        const MicSetting& s = settings.mics[i];
        mics_[i].gain.setTarget(Linear(s.gainDb));
        mics_[i].filter.design(FilterSections(s.filter));
        SetLimiter(mics_[i].limiter, s.limiter);
    }
    micVolume_.setTarget(settings.micVolume);

    // Outputs without a setting keep their previous one; settings beyond the known outputs are
    // ignored.
    for (std::size_t i = 0; i < outputs_.size() && i < settings.outputs.size(); ++i) {
        const OutputSetting& s = settings.outputs[i];
        OutputPath& path = outputs_[i];
        path.feed = s.feed;
        path.music.setTarget(Signed(s.music));
        path.mic.setTarget(Signed(s.mic));
        // Mute is a gain applied last, in finishOutput(), so muting and unmuting fade over one
        // block.
        path.unmuted.setTarget(s.muted ? 0.0 : 1.0);
        path.filter.design(FilterSections(s.filter));
        // Delay rounded to the nearest sample, for example 2.5 ms at 48000 Hz is 120.
        path.delay.setDelay(static_cast<int>(std::lround(s.delayMs * ChainSampleRate / 1000.0)));
        SetLimiter(path.limiter, s.limiter);
    }
}

void SignalChain::process(const ChainInput& input, std::span<float* const> outputs,
                          std::size_t frames) {
    // Splits the call into blocks of Block samples with a shorter last block: 600 frames run as
    // 256, 256 and 88.
    for (std::size_t offset = 0; offset < frames; offset += Block)
        processBlock(input, outputs, offset, std::min(Block, frames - offset));
}

void SignalChain::processBlock(const ChainInput& input, std::span<float* const> outputs,
                               std::size_t offset, std::size_t n) {
    // Pointers or paths beyond the shorter of the two lists are ignored.
    const std::size_t count = std::min(outputs.size(), outputs_.size());
    bool anyMain = false;
    // The Main high-pass runs only when a requested output reads it.
    for (std::size_t i = 0; i < count; ++i)
        anyMain = anyMain || (outputs[i] != nullptr && outputs_[i].main);
    runMusic(input, offset, n, anyMain);
    runMics(input, offset, n);
    // Outputs go in neighbouring pairs where both are asked for: a left and
    // right channel filter together.
    for (std::size_t i = 0; i < count; ++i) {
        if (outputs[i] == nullptr)
            continue;
        const std::span<float> block(outputs[i] + offset, n);
        mixOutput(outputs_[i], block);
        // A neighbour is paired only when it is also requested. Both go through one processPair
        // call, and i then skips the neighbour.
        if (i + 1 < count && outputs[i + 1] != nullptr) {
            const std::span<float> next(outputs[i + 1] + offset, n);
            mixOutput(outputs_[i + 1], next);
            FilterRun::processPair(outputs_[i].filter, block, outputs_[i + 1].filter, next,
                                   Head(scratch_, n));
            finishOutput(outputs_[i], block);
            finishOutput(outputs_[i + 1], next);
            ++i;
            continue;
        }
        // An output whose neighbour is not requested is filtered on its own.
        outputs_[i].filter.process(block, Head(scratch_, n));
        finishOutput(outputs_[i], block);
    }
}

void SignalChain::runMusic(const ChainInput& input, std::size_t offset, std::size_t n, bool main) {
    const std::span<float> left = Head(left_, n), right = Head(right_, n);
    const std::span<float> scratch = Head(scratch_, n);
    // Each input must hold at least offset + n samples; copy_n reads them without checking.
    std::copy_n(input.musicLeft.begin() + static_cast<std::ptrdiff_t>(offset), n, left.begin());
    std::copy_n(input.musicRight.begin() + static_cast<std::ptrdiff_t>(offset), n, right.begin());
    // One ramp for both channels: apply it to each from the same start.
    GainRamp rightGain = musicGain_;
    musicGain_.apply(left);
    rightGain.apply(right);
    FilterRun::processPair(musicLeft_, left, musicRight_, right, scratch);
    // The mono feed is the average of the filtered channels, so two identical channels keep their
    // level.
    for (std::size_t i = 0; i < n; ++i)
        mono_[i] = 0.5f * (left[i] + right[i]);
    // Without a Main output the main buffers keep stale samples, but mixOutput() reads them only
    // for a Main path, which would have set main.
    if (!main)
        return;
    const std::span<float> mainLeft = Head(mainLeft_, n), mainRight = Head(mainRight_, n);
    // Main starts from the already filtered music and adds its high-pass on top of it.
    std::copy(left.begin(), left.end(), mainLeft.begin());
    std::copy(right.begin(), right.end(), mainRight.begin());
    FilterRun::processPair(mainHighPassLeft_, mainLeft, mainHighPassRight_, mainRight, scratch);
    for (std::size_t i = 0; i < n; ++i)
        mainMono_[i] = 0.5f * (mainLeft[i] + mainRight[i]);
}

void SignalChain::runMics(const ChainInput& input, std::size_t offset, std::size_t n) {
    const std::span<float> bus = Head(micBus_, n), work = Head(work_, n);
    std::fill(bus.begin(), bus.end(), 0.0f);
    // Only mics that have both a path and an input are summed.
    for (std::size_t m = 0; m < mics_.size() && m < input.mics.size(); ++m) {
        MicPath& mic = mics_[m];
        std::copy_n(input.mics[m].begin() + static_cast<std::ptrdiff_t>(offset), n, work.begin());
        // Per mic the order is gain, filter, then limiter, so the limiter sees the level the mic
        // adds to the bus.
        mic.gain.apply(work);
        mic.filter.process(work, Head(scratch_, n));
        mic.limiter.process(work);
        for (std::size_t i = 0; i < n; ++i)
            bus[i] += work[i];
    }
    // The volume scales the summed bus once, after the per-mic limiters.
    micVolume_.apply(bus);
}

void SignalChain::mixOutput(OutputPath& path, std::span<float> block) {
    // Zeroed because both accumulate() calls below add into the block.
    std::fill(block.begin(), block.end(), 0.0f);
    const std::size_t n = block.size();
    const std::vector<float>& left = path.main ? mainLeft_ : left_;
    const std::vector<float>& right = path.main ? mainRight_ : right_;
    const std::vector<float>& mono = path.main ? mainMono_ : mono_;
    // Any feed other than Left or Right takes the mono buffer.
    const std::vector<float>& music = path.feed == MusicFeed::Left    ? left
                                      : path.feed == MusicFeed::Right ? right
                                                                      : mono;
    // Each accumulate() ramps its gain across the n samples and ends on the target, so level and
    // polarity changes fade.
    path.music.accumulate(std::span<const float>(music).first(n), block);
    path.mic.accumulate(std::span<const float>(micBus_).first(n), block);
}

void SignalChain::finishOutput(OutputPath& path, std::span<float> block) {
    // The mute gain comes after the limiter, so the limiter's envelope keeps following the signal
    // while muted.
    path.delay.process(block);
    path.limiter.process(block);
    path.unmuted.apply(block);
}

} // namespace kdsp::chain
