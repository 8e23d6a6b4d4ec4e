// One second of stereo music through the Main outputs with every filter of
// the way in use: 15 bands per music channel, the music crossovers, the
// Main high-pass, 10 bands per Main channel, its crossovers, delay and
// limiter. Its time is to be read against the second of audio it stands for
// ("realtime" counter: seconds of audio per second of work).

#include "chain/signal_chain.h"
#include "model/parameter_catalogue.h"
#include "model/value_text.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace kdsp;
using namespace kdsp::chain;

// Looks the name up in the parameter catalogue and parses the text as that parameter's kind. An
// unknown name or unparsable text is skipped silently, so a misspelt setting keeps its startup
// value and lightens the load being timed.
void Set(ParameterStore& store, const std::string& name, std::string_view text) {
    const Parameter* p = Parameters().find(name);
    if (p == nullptr)
        return;
    if (const auto index = ParseValueText(p->kind, text))
        store.setValue(p->tag, *index);
}

// Gives bands 1..count of the prefix's equaliser a type, frequency, gain and Q. Every fifth band
// is a low shelf, and gains alternate between 3 dB on even bands and -2.4 dB on odd ones. The
// frequency cycles by band % 6, so band 1 gets 250Hz and band 6 gets 63Hz.
void SetBands(ParameterStore& store, const std::string& prefix, int count) {
    static const std::array<std::string_view, 6> freqs = {"63Hz",   "250Hz",  "1000Hz",
                                                          "2.5kHz", "6.3kHz", "12kHz"};
    for (int band = 1; band <= count; ++band) {
        const std::string stem = prefix + ".eq." + std::to_string(band);
        Set(store, stem + ".type", band % 5 == 0 ? "LSEQ" : "PEQ");
        Set(store, stem + ".freq", freqs[static_cast<std::size_t>(band) % freqs.size()]);
        Set(store, stem + ".gain", band % 2 == 0 ? "3dB" : "-2.4dB");
        Set(store, stem + ".q", "2.0");
    }
}

// Starts from the startup settings and switches on the music filters. Then, for each Main side, it
// sets 10 bands, the music mix at full level, crossovers and a 3.5 ms delay.
ParameterStore BusyStore() {
    ParameterStore store = StartupStore();
    SetBands(store, "music.left", 15);
    SetBands(store, "music.right", 15);
    Set(store, "music.hpf.type", "24dB Link-Riley");
    Set(store, "music.hpf.freq", "25Hz");
    Set(store, "music.lpf.type", "24dB Butterworth");
    Set(store, "music.lpf.freq", "18kHz");
    Set(store, "music.main_hpf.type", "12dB Butterworth");
    Set(store, "music.main_hpf.freq", "40Hz");
    for (const std::string side : {"left", "right"}) {
        const std::string prefix = "main.sing." + side;
        SetBands(store, prefix, 10);
        Set(store, prefix + ".mix.music.level", "100%");
        Set(store, prefix + ".hpf.type", "24dB Link-Riley");
        Set(store, prefix + ".hpf.freq", "80Hz");
        Set(store, prefix + ".lpf.type", "36dB Link-Riley");
        Set(store, prefix + ".lpf.freq", "16kHz");
        Set(store, prefix + ".delay", "3.5ms");
    }
    // The limiter threshold is set for the left side only.
    Set(store, "main.sing.left.limiter.threshold", "-4dBu");
    return store;
}

void MainChainOneSecond(benchmark::State& state) {
    // 48000 frames at the 48 kHz used for the test tones is one second of audio per iteration,
    // which the realtime counter relies on.
    const std::size_t frames = 48000;
    std::vector<float> left(frames), right(frames), outLeft(frames), outRight(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / 48000.0;
        left[i] = static_cast<float>(0.3 * std::sin(2.0 * std::numbers::pi * 440.0 * t));
        right[i] = static_cast<float>(0.3 * std::sin(2.0 * std::numbers::pi * 97.0 * t));
    }
    // The chain is built once, outside the timed loop, so only processing is measured.
    SignalChain chain(ReadChainSettings(BusyStore()));
    // Only the two Main outputs get buffers; the other six slots stay null.
    std::array<float*, 8> outputs{};
    outputs[static_cast<std::size_t>(SignalChain::outputIndex("main.left"))] = outLeft.data();
    outputs[static_cast<std::size_t>(SignalChain::outputIndex("main.right"))] = outRight.data();
    for (auto _ : state) {
        chain.process({.musicLeft = left, .musicRight = right, .mics = {}}, outputs, frames);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::DoNotOptimize(outRight.data());
    }
    // Each iteration is one second of audio, so the rate of iterations is the ratio itself; a
    // value above 1 means the chain keeps ahead of real time.
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(MainChainOneSecond)->Unit(benchmark::kMillisecond);

} // namespace
