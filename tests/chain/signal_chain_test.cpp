/*
 * Checks that a SignalChain built from a ParameterStore processes audio the way its settings
 * describe. Each test starts from PassingStore, changes a few named parameters with Set, turns the
 * store into ChainSettings with ReadChainSettings, and builds a fresh chain. RunMusic feeds the
 * two music channels and collects one named output. Other tests fill the microphone spans and the
 * eight output slots themselves. Measured levels come from Amplitude, a least-squares sine fit,
 * and are compared with the dsp design functions, while calling configure between two process
 * calls checks changes made mid-stream.
 */
#include "chain/signal_chain.h"
#include "chain_test_support.h"
#include "dsp/filter_design.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace kdsp::chain {
namespace {

// Sine and Amplitude share this rate, so a generated tone and the fitted model line up in phase
// sample for sample; the delay cases below expect 48 samples per millisecond from it.
constexpr double Rate = ChainSampleRate;

// Sample i is amplitude times sin(2π·hz·i/Rate), so every tone starts at zero phase on sample 0.
std::vector<float> Sine(double hz, double amplitude, std::size_t frames) {
    std::vector<float> x(frames);
    for (std::size_t i = 0; i < frames; ++i)
        x[i] = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / Rate));
    return x;
}

// Runs the music inputs through the chain and returns one output.
std::vector<float> RunMusic(SignalChain& chain, const std::vector<float>& left,
                            const std::vector<float>& right, std::string_view output) {
    std::vector<float> out(left.size());
    // Every slot except the one for the named output stays null, so only that output is collected.
    std::array<float*, 8> outputs{};
    // outputIndex turns the output's name into a slot number, and .at throws if that number falls
    // outside the eight slots.
    outputs.at(static_cast<std::size_t>(SignalChain::outputIndex(output))) = out.data();
    // The frame count comes from left, so right must be at least as long.
    chain.process({.musicLeft = left, .musicRight = right, .mics = {}}, outputs, left.size());
    return out;
}

// The amplitude of the sine of frequency `hz` in `y` from sample `from` on,
// by a least-squares fit of a sine and a cosine: exact for any length.
double Amplitude(const std::vector<float>& y, std::size_t from, double hz) {
    // These are the sums of the normal equations for fitting y ≈ a·sin(w) + b·cos(w) over samples
    // from `from` to the end.
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (std::size_t i = from; i < y.size(); ++i) {
        const double w = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / Rate;
        const double s = std::sin(w), c = std::cos(w);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        ys += y[i] * s;
        yc += y[i] * c;
    }
    // The normal matrix is [[ss, sc], [sc, cc]], and Cramer's rule gives a and b; the range past
    // `from` must hold enough samples for det to be nonzero.
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det;
    const double b = (yc * ss - ys * sc) / det;
    // The magnitude of (a, b) does not depend on the tone's phase. For example, y = 0.2·cos(w)
    // gives a = 0 and b = 0.2, so the result is 0.2.
    return std::hypot(a, b);
}

// The formula 10^(n/10) for n = 13..43 gives 31 centres: n = 13 is about 19.95 Hz, n = 30 is
// exactly 1000 Hz, and n = 43 is about 19953 Hz.
std::vector<double> ThirdOctaveCentres() {
    std::vector<double> centres;
    for (int n = 13; n <= 43; ++n) // 20 Hz .. 20 kHz
        centres.push_back(std::pow(10.0, n / 10.0));
    return centres;
}

// Every band type and every crossover kind, in the music and the output
// paths: the gain of a sine through the running chain equals the magnitude
// of the designed filters. Points more than 80 dB down are left out: there
// single-precision samples no longer carry the tone.
TEST(SignalChain, SineGainsMatchTheDesignedFiltersAtThirdOctaveCentres) {
    // A case with an empty gain is a crossover filter; any other case is an EQ band.
    struct Case {
        std::string prefix; // a band "....eq.N" or a filter "....hpf"
        std::string type;
        std::string freq;
        std::string gain; // bands only
        std::string q;    // bands only
    };
    // Each band type appears at least once in the music.left path and once in the main.sing.left
    // output path, with boosts, cuts, and both wide and narrow Q.
    std::vector<Case> cases = {
        {"music.left.eq.3", "PEQ", "1000Hz", "9dB", "2.0"},
        {"main.sing.left.eq.1", "PEQ", "63Hz", "-12dB", "4.0"},
        {"main.sing.left.eq.2", "PEQ", "12kHz", "6dB", "0.5"},
        {"music.left.eq.5", "LSEQ", "200Hz", "8dB", "0.7"},
        {"main.sing.left.eq.4", "LSEQ", "80Hz", "-10dB", "1.6"},
        {"music.left.eq.15", "HSEQ", "5kHz", "-9dB", "1.0"},
        {"main.sing.left.eq.10", "HSEQ", "8kHz", "5dB", "0.5"},
    };
    // These are the crossover kinds as parameter text, passed straight through to the .type
    // parameter.
    const std::vector<std::string> kinds = {
        "6dB 1st",         "12dB Besse",       "12dB Butterworth", "12dB Link-Riley",
        "18dB Bessel",     "18dB Butterworth", "24dB Bessel",      "24dB Butterworth",
        "24dB Link-Riley", "36dB Bessel",      "36dB Butterworth", "36dB Link-Riley"};
    // Each kind is tried twice, as the output's high-pass at 1 kHz and as the music low-pass at 2
    // kHz, which adds 24 cases to the seven bands.
    for (const std::string& kind : kinds) {
        cases.push_back({"main.sing.left.hpf", kind, "1000Hz", "", ""});
        cases.push_back({"music.lpf", kind, "2000Hz", "", ""});
    }

    // The first 12000 samples let the filters settle and are left out of the fit, which then
    // covers the last 4800 samples.
    const std::size_t settle = 12000, frames = settle + 4800;
    for (const Case& c : cases) {
        ParameterStore store = PassingStore();
        const bool band = c.gain != "";
        Set(store, c.prefix + ".type", c.type);
        Set(store, c.prefix + ".freq", c.freq);
        if (band) {
            Set(store, c.prefix + ".gain", c.gain);
            // Peaking bands take their width from ".q", while the shelves take theirs from
            // ".shelf_q".
            Set(store, c.prefix + (c.type == "PEQ" ? ".q" : ".shelf_q"), c.q);
        }
        // The expected response combines the first output's filter and the left music filter,
        // because main.left receives music that has passed through both.
        const ChainSettings settings = ReadChainSettings(store);
        const std::vector<dsp::BiquadCoefficients> designed =
            FilterSections(settings.outputs.front().filter);
        const std::vector<dsp::BiquadCoefficients> music = FilterSections(settings.musicLeft);
        // At least one of the two must have designed sections; otherwise the case would only
        // compare a flat chain against 0 dB.
        ASSERT_FALSE(designed.empty() && music.empty()) << c.prefix;
        for (const double hz : ThirdOctaveCentres()) {
            double expected = 0.0;
            for (const auto& s : designed)
                expected += dsp::BiquadGainDb(s, hz);
            for (const auto& s : music)
                expected += dsp::BiquadGainDb(s, hz);
            if (expected < -80.0)
                continue;
            // A fresh chain for each frequency keeps filter state from the previous tone out of
            // the measurement.
            SignalChain chain(settings);
            const std::vector<float> in = Sine(hz, 0.1, frames);
            // The right channel is kept silent; the next tests show that main.left carries only
            // the left music channel.
            const std::vector<float> silent(frames, 0.0f);
            // The input amplitude is 0.1, so dividing the fitted amplitude by it gives the gain;
            // for example, a fit of 0.2 gives 20·log10(2) ≈ 6.02 dB.
            const double measured =
                20.0 *
                std::log10(Amplitude(RunMusic(chain, in, silent, "main.left"), settle, hz) / 0.1);
            EXPECT_NEAR(measured, expected, 0.05) << c.prefix << " " << c.type << " at " << hz;
        }
    }
}

TEST(SignalChain, LevelPhaseDelayAndMuteOfAnOutput) {
    // shift is how many samples the impulse should move, and gain is the factor expected on its
    // height at main.left.
    struct Case {
        std::string name;
        std::string text;
        std::size_t shift;
        double gain;
    };
    // Muting the right output still gives gain 1.0 on main.left, so a mute acts only on its own
    // output. A -6 dB input gain gives 10^(-0.3) ≈ 0.501, and a delay of 1 ms or 50 ms moves the
    // impulse 48 or 2400 samples.
    const Case cases[] = {
        {"main.sing.left.mix.music.level", "50%", 0, 0.5},
        {"main.sing.left.mix.music.phase", "inverted", 0, -1.0},
        {"main.sing.left.delay", "1ms", 48, 1.0},
        {"main.sing.left.delay", "50ms", 2400, 1.0},
        {"main.sing.left.mute", "on", 0, 0.0},
        {"main.sing.right.mute", "on", 0, 1.0},
        {"music.input.rca1.gain", "-6dB", 0, std::pow(10.0, -6.0 / 20.0)},
    };
    for (const Case& c : cases) {
        ParameterStore store = PassingStore();
        Set(store, c.name, c.text);
        SignalChain chain(ReadChainSettings(store));
        // Both channels carry a single 0.5 impulse at sample 100. Every other output sample must
        // stay within 1e-6 of zero, so the store is otherwise expected to pass the signal through
        // unchanged.
        std::vector<float> impulse(4000, 0.0f);
        impulse[100] = 0.5f;
        const std::vector<float> out = RunMusic(chain, impulse, impulse, "main.left");
        for (std::size_t i = 0; i < out.size(); ++i) {
            // Only sample 100 + shift may be nonzero, and its value must be 0.5·gain; for example,
            // the 50% level case expects 0.25 at sample 100.
            const double expected = i == 100 + c.shift ? 0.5 * c.gain : 0.0;
            ASSERT_NEAR(out[i], expected, 1e-6) << c.name << " = " << c.text << " at " << i;
        }
    }
}

TEST(SignalChain, LeftAndRightOutputsTakeTheirOwnMusicChannel) {
    SignalChain chain(ReadChainSettings(PassingStore()));
    // Only the left channel carries a tone (500 Hz, amplitude 0.2); the right channel is silent.
    const std::vector<float> left = Sine(500.0, 0.2, 4800), right(4800, 0.0f);
    EXPECT_NEAR(Amplitude(RunMusic(chain, left, right, "main.left"), 0, 500.0), 0.2, 1e-4);
    // A second chain is built so that state from the first run cannot leak into the main.right
    // measurement.
    SignalChain again(ReadChainSettings(PassingStore()));
    EXPECT_NEAR(Amplitude(RunMusic(again, left, right, "main.right"), 0, 500.0), 0.0, 1e-6);
}

TEST(SignalChain, MicrophonesReachTheOutputsThroughTheirOwnPath) {
    ParameterStore store = PassingStore();
    // A music level of 0% removes music from main.left, so only the microphone mix reaches it.
    Set(store, "main.sing.left.mix.music.level", "0%");
    Set(store, "main.sing.left.mix.mic.level", "50%");
    Set(store, "mic2.gain", "6dB");
    Set(store, "mic2.eq.4.type", "PEQ");
    Set(store, "mic2.eq.4.freq", "2.5kHz");
    Set(store, "mic2.eq.4.gain", "-9dB");
    // Bypassing both crossovers and setting the limiter threshold to 0 dB leaves just mic2's 6 dB
    // gain and its eq.4 band to shape the tone.
    Set(store, "mic2.hpf.type", "Bypass");
    Set(store, "mic2.lpf.type", "Bypass");
    Set(store, "mic2.limiter.threshold", "0dB");
    const ChainSettings settings = ReadChainSettings(store);
    // The indexes are zero-based: mics.at(1) is mic2, and bands.at(3) is its eq.4.
    const EqBandSetting& band = settings.mics.at(1).filter.bands.at(3);
    const std::size_t frames = 9600;
    const std::vector<float> silent(frames, 0.0f), tone = Sine(2000.0, 0.05, frames);
    // The first microphone is silent and the second carries the 2 kHz tone.
    const std::array<std::span<const float>, 2> mics = {silent, tone};
    std::vector<float> out(frames);
    std::array<float*, 8> outputs{};
    outputs[0] = out.data();
    SignalChain chain(settings);
    // The music channels also carry the tone, but the 0% music level set above keeps it off the
    // output.
    chain.process({.musicLeft = tone, .musicRight = tone, .mics = mics}, outputs, frames);
    // The expected gain is the 50% mix level times the linear value of 6 dB plus the band's gain
    // at 2 kHz. A 0 dB band, for example, would give 0.5·10^(6/20) ≈ 0.998.
    const double expected =
        0.5 *
        std::pow(10.0,
                 (6.0 + dsp::BandGainDb(band.type, band.hz, band.q, band.gainDb, 2000.0)) / 20.0);
    // Fitting starts at sample 4800 to skip the filters' start-up, and dividing by 0.05 turns the
    // fitted amplitude into a gain.
    EXPECT_NEAR(Amplitude(out, 4800, 2000.0) / 0.05, expected, 1e-3);
}

// The master microphone volume sets the level of every microphone on the
// outputs, and its bottom step silences them.
TEST(SignalChain, TheMicrophoneVolumeScalesTheMicrophones) {
    // Each volume step is paired with the gain in dB it should give the microphones on main.left.
    const struct {
        const char* volume;
        double gainDb; // NaN: silent
    } cases[] = {{"84", 0.0}, {"72", -6.0}, {"50", -17.0}, {"1", -41.5}, {"0", NAN}};
    for (const auto& c : cases) {
        ParameterStore store = PassingStore();
        Set(store, "main.sing.left.mix.music.level", "0%");
        Set(store, "main.sing.left.mix.mic.level", "100%");
        Set(store, "mic1.gain", "0dB");
        Set(store, "mic1.hpf.type", "Bypass");
        Set(store, "mic1.lpf.type", "Bypass");
        Set(store, "mic1.limiter.threshold", "0dB");
        Set(store, "system.volume.mic", c.volume);
        const std::size_t frames = 9600;
        const std::vector<float> silent(frames, 0.0f), tone = Sine(1000.0, 0.1, frames);
        // The tone goes to the first microphone, whose own gain is 0 dB with the crossovers
        // bypassed, so the master volume is the only thing changing the level.
        const std::array<std::span<const float>, 2> mics = {tone, silent};
        std::vector<float> out(frames);
        std::array<float*, 8> outputs{};
        outputs[0] = out.data();
        SignalChain chain(ReadChainSettings(store));
        chain.process({.musicLeft = silent, .musicRight = silent, .mics = mics}, outputs, frames);
        const double level = Amplitude(out, 4800, 1000.0) / 0.1;
        // At the bottom step the level must be exactly zero, because log10(0) would give minus
        // infinity rather than a number to compare.
        if (std::isnan(c.gainDb))
            EXPECT_EQ(level, 0.0) << c.volume;
        else
            EXPECT_NEAR(20.0 * std::log10(level), c.gainDb, 0.01) << c.volume;
    }
}

// Left and right run together when both are asked for; each must come out
// as it does alone.
TEST(SignalChain, ChannelsRunTogetherAsTheyDoAlone) {
    ParameterStore store = PassingStore();
    // Both sides get the same two bands in their music and output paths, but with different
    // peaking gains and frequencies, so a mix-up between the channels would show. Each output also
    // gets a 36 dB high-pass at 100 Hz.
    for (const std::string side : {"left", "right"}) {
        for (const std::string& prefix : {"music." + side, "main.sing." + side}) {
            Set(store, prefix + ".eq.2.type", "PEQ");
            Set(store, prefix + ".eq.2.gain", side == "left" ? "6dB" : "-4dB");
            Set(store, prefix + ".eq.2.freq", side == "left" ? "300Hz" : "2kHz");
            Set(store, prefix + ".eq.7.type", "HSEQ");
            Set(store, prefix + ".eq.7.gain", "3dB");
        }
        Set(store, "main.sing." + side + ".hpf.type", "36dB Link-Riley");
        Set(store, "main.sing." + side + ".hpf.freq", "100Hz");
    }
    // A single music.main_hpf setting is added on top of the per-side settings.
    Set(store, "music.main_hpf.type", "18dB Bessel");
    const ChainSettings settings = ReadChainSettings(store);
    // The tones differ per channel: 440 Hz on the left, and 97 Hz on the right, just under the
    // right output's 100 Hz high-pass.
    const std::vector<float> left = Sine(440.0, 0.2, 3000), right = Sine(97.0, 0.3, 3000);
    std::vector<float> bothLeft(3000), bothRight(3000);
    std::array<float*, 8> outputs{};
    // Slots 0 and 1 are filled in the same call, so main.left and main.right are computed in one
    // process pass.
    outputs[0] = bothLeft.data();
    outputs[1] = bothRight.data();
    SignalChain both(settings);
    both.process({.musicLeft = left, .musicRight = right, .mics = {}}, outputs, 3000);
    // Separate chains for each single-output run keep every run starting from the same fresh
    // state.
    SignalChain leftAlone(settings), rightAlone(settings);
    const std::vector<float> aloneLeft = RunMusic(leftAlone, left, right, "main.left");
    const std::vector<float> aloneRight = RunMusic(rightAlone, left, right, "main.right");
    // Each sample of the joint run must match its single-output run to within 1e-6.
    for (std::size_t i = 0; i < 3000; ++i) {
        ASSERT_NEAR(bothLeft[i], aloneLeft[i], 1e-6) << i;
        ASSERT_NEAR(bothRight[i], aloneRight[i], 1e-6) << i;
    }
}

// A change between blocks must not click: with a low tone playing, no step
// from one sample to the next may exceed what the tone itself can do.
TEST(SignalChain, ChangesBetweenBlocksDoNotClick) {
    struct Case {
        std::string name;
        std::string text;
    };
    const Case cases[] = {
        {"main.sing.left.mute", "on"},
        {"main.sing.left.mix.music.phase", "inverted"},
        {"main.sing.left.delay", "9.9ms"},
        {"main.sing.left.eq.1.type", "LSEQ"},
        {"main.sing.left.hpf.type", "36dB Link-Riley"},
        {"music.input.rca1.gain", "-10dB"},
    };
    // The steepest step of the tone itself is amplitude·2π·hz/Rate per sample. The limit doubles
    // that to allow for the +12 dB peaking band and the other filters, and the check below allows
    // four times the limit.
    const double hz = 60.0, amplitude = 0.5;
    // The steepest slope of the tone, with room for the filters' gain.
    const double limit = 2.0 * amplitude * 2.0 * std::numbers::pi * hz / Rate;
    for (const Case& c : cases) {
        ParameterStore store = PassingStore();
        // In the baseline, eq.1 is a +12 dB peak at the tone's 60 Hz and the high-pass corner is
        // at 200 Hz. Each case then changes one setting of this baseline in mid-stream.
        Set(store, "main.sing.left.eq.1.gain", "12dB");
        Set(store, "main.sing.left.eq.1.freq", "60Hz");
        Set(store, "main.sing.left.eq.1.type", "PEQ");
        Set(store, "main.sing.left.hpf.freq", "200Hz");
        SignalChain chain(ReadChainSettings(store));
        const std::vector<float> tone = Sine(hz, amplitude, 48000);
        std::vector<float> out(tone.size());
        std::array<float*, 8> outputs{};
        // A block split at 24100 samples falls at a point where the tone has not crossed zero, so
        // a jump in gain or sign there would show as a large step.
        const std::size_t half = 24100; // not on a zero crossing of the tone
        std::vector<float> first(half), second(tone.size() - half);
        outputs[0] = first.data();
        chain.process({.musicLeft = std::span(tone).first(half),
                       .musicRight = std::span(tone).first(half),
                       .mics = {}},
                      outputs, half);
        // configure is applied to the same chain between the two process calls, so the change
        // lands on running filter state rather than on a fresh chain.
        Set(store, c.name, c.text);
        chain.configure(ReadChainSettings(store));
        outputs[0] = second.data();
        chain.process({.musicLeft = std::span(tone).subspan(half),
                       .musicRight = std::span(tone).subspan(half),
                       .mics = {}},
                      outputs, second.size());
        // Only the neighbourhood of the change: the filters settle before it.
        double largest = 0.0;
        // Only the first 2000 samples after the change are checked, because the filters had
        // already settled during the first block.
        for (std::size_t i = 1; i < 2000; ++i)
            largest = std::max(largest, static_cast<double>(std::fabs(second[i] - second[i - 1])));
        // The step across the block boundary, from the last sample of the first block to the first
        // of the second, is included.
        largest = std::max(largest, static_cast<double>(std::fabs(second[0] - first.back())));
        EXPECT_LT(largest, 4.0 * limit) << c.name << " = " << c.text;
    }
}

TEST(SignalChain, TrueResponseOfAPageIsItsBandsAndCrossovers) {
    ParameterStore store = PassingStore();
    Set(store, "main.sing.left.eq.3.type", "PEQ");
    Set(store, "main.sing.left.eq.3.gain", "6dB");
    Set(store, "main.sing.left.eq.3.freq", "1000Hz");
    Set(store, "main.sing.left.eq.3.q", "2.0");
    Set(store, "main.sing.left.hpf.type", "24dB Link-Riley");
    Set(store, "main.sing.left.hpf.freq", "80Hz");
    const ChainSettings settings = ReadChainSettings(store);
    // bands.at(2) below is eq.3, the one peaking band set here.
    const FilterSetting& filter = settings.outputs.front().filter;
    const EqBandSetting& band = filter.bands.at(2);
    dsp::ResponseSum sum;
    // FilterTrueResponse writes the filter's combined gain in dB at each grid point into sum.
    FilterTrueResponse(filter, sum);
    // Every 11th point of the response grid is compared.
    for (int i = 0; i < dsp::ResponseGrid::Points; i += 11) {
        const double hz = dsp::IndexToFreq(i);
        // The expected value adds the band's gain to the high-pass gain at the corner frequency
        // read back from the settings.
        const double expected = dsp::BandGainDb(band.type, band.hz, band.q, band.gainDb, hz) +
                                dsp::CrossoverGainDb(9, false, filter.highPass.hz, hz);
        EXPECT_NEAR(sum[static_cast<std::size_t>(i)], expected, 1e-6) << hz;
    }
}

TEST(SignalChain, LimiterHoldsPeaksNearItsThreshold) {
    ParameterStore store = PassingStore();
    // A -12 dBu threshold with a 0.5 ms attack and a ratio of 100 should clamp a loud sine close
    // to the threshold.
    Set(store, "main.sing.left.limiter.threshold", "-12dBu");
    Set(store, "main.sing.left.limiter.attack", "0.5ms");
    Set(store, "main.sing.left.limiter.ratio", "100");
    SignalChain chain(ReadChainSettings(store));
    const std::vector<float> loud = Sine(200.0, 0.9, 48000);
    const std::vector<float> out = RunMusic(chain, loud, loud, "main.left");
    // The peak is taken only over the second half of the output, after the limiter has had time to
    // act.
    const float peak = *std::max_element(out.begin() + 24000, out.end());
    // The threshold is 10^(-12/20) ≈ 0.251, so the peak must fall between about 0.201 and 0.281.
    const double threshold = std::pow(10.0, -12.0 / 20.0);
    EXPECT_LT(peak, threshold * 1.12);
    EXPECT_GT(peak, threshold * 0.8);
}

} // namespace
} // namespace kdsp::chain
