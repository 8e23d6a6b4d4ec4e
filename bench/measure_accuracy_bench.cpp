// How close a measurement comes to the truth on each shipped room: kdsp
// measure's sweep session plays through the box's Main left chain, with a
// few bands set, and the room realised as kdsp-boxsim places it, with noise
// 40 dB under the sweep. The counters are the largest and the RMS
// difference in dB from the room's file plus the box's bands, both sides
// smoothed to 1/6 octave, from 50 Hz to 16 kHz, and where the largest is.

#include "chain/room_filter.h"
#include "chain/signal_chain.h"
#include "measure/log_grid.h"
#include "measure/response_text.h"
#include "measure/sweep_session.h"
#include "model/parameter_catalogue.h"
#include "model/value_text.h"
#include "tune/eq_slots.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

using namespace kdsp;

constexpr int Rate = measure::MeasureRate;
constexpr double LowHz = 50.0;
constexpr double HighHz = 16000.0;
constexpr measure::Smoothing Sixth{measure::Smoothing::Kind::Octave, 6};

void Set(ParameterStore& store, const std::string& name, std::string_view text) {
    const Parameter* p = Parameters().find(name);
    if (p == nullptr)
        return;
    if (const auto index = ParseValueText(p->kind, text))
        store.setValue(p->tag, *index);
}

// Main left passes the music's left channel at full level, with a dip, a
// lift and a cut of its own.
ParameterStore BoxWithBands() {
    ParameterStore store = StartupStore();
    Set(store, "music.input.source", "RCA1");
    Set(store, "music.input.rca1.gain", "0dB");
    Set(store, "music.lpf.type", "Bypass");
    Set(store, "main.sing.left.mix.music.level", "100%");
    Set(store, "main.sing.left.lpf.type", "Bypass");
    Set(store, "main.sing.left.limiter.threshold", "0dBu");
    const struct {
        const char *type, *freq, *gain, *q;
    } bands[] = {{"LSEQ", "100Hz", "-3dB", "1.0"},
                 {"PEQ", "1000Hz", "6dB", "2"},
                 {"PEQ", "4kHz", "-4dB", "4"}};
    int number = 1;
    for (const auto& band : bands) {
        const std::string stem = "main.sing.left.eq." + std::to_string(number++) + ".";
        Set(store, stem + "type", band.type);
        Set(store, stem + "freq", band.freq);
        Set(store, stem + "gain", band.gain);
        Set(store, stem + (std::string_view(band.type) == "PEQ" ? "q" : "shelf_q"), band.q);
    }
    return store;
}

// What the box's bands on Main left add at each of `hz`, in dB.
std::vector<double> BandsDb(const ParameterStore& store, const std::vector<double>& hz) {
    std::vector<double> db(hz.size(), 0.0);
    const auto eq = tune::FindEq("main.left");
    const tune::BandResponses responses(hz);
    for (int b = 1; eq && b <= eq->bandCount; ++b)
        responses.addDb(
            tune::ValuesOf(tune::ReadBand(*eq, b, [&](Tag tag) { return store.value(tag); })), db);
    return db;
}

// A sound card whose output feeds the box's music input and whose input
// hears Main left through the room.
class BoxInRoom : public measure::SoundIo {
public:
    BoxInRoom(const ParameterStore& store, const measure::FrequencyResponse& room)
        : store_(store), room_(room) {}

    std::vector<measure::SoundDevice> outputs() override { return {{"box", "Box", true}}; }
    std::vector<measure::SoundDevice> inputs() override { return {{"seat", "Seat", true}}; }
    std::unique_ptr<measure::SoundStream> record(const measure::SoundDevice&, int,
                                                 std::string& error) override {
        error = "sweeps only";
        return nullptr;
    }

    std::optional<std::vector<float>> playAndRecord(const measure::SoundDevice&,
                                                    const measure::SoundDevice&,
                                                    std::span<const float> signal,
                                                    std::size_t recordLength, int, const Progress&,
                                                    std::string&) override {
        std::vector<float> played(signal.begin(), signal.end());
        played.resize(recordLength, 0.0f);
        chain::SignalChain box(chain::ReadChainSettings(store_));
        std::vector<float> heard(recordLength);
        std::array<float*, 8> outputs{};
        outputs.at(static_cast<std::size_t>(chain::SignalChain::outputIndex("main.left"))) =
            heard.data();
        box.process({.musicLeft = played, .musicRight = played, .mics = {}}, outputs, recordLength);
        chain::RoomFilter(room_, 2.0, Rate).process(heard);
        double power = 0.0;
        for (const float v : signal)
            power += static_cast<double>(v) * v;
        const double noise = std::sqrt(power / static_cast<double>(signal.size())) * 0.01;
        std::normal_distribution<double> gauss(0.0, noise);
        for (float& v : heard)
            v += static_cast<float>(gauss(random_));
        return heard;
    }

private:
    const ParameterStore& store_;
    const measure::FrequencyResponse& room_;
    std::mt19937 random_{40};
};

void MeasureShippedRoom(benchmark::State& state, const std::string& file) {
    std::ifstream in(std::string(KDSP_SOURCE_DIR) + "/sim/rooms/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const auto room = measure::ParseResponseText(text.str(), error);
    if (!room) {
        state.SkipWithError((file + ": " + error).c_str());
        return;
    }
    const ParameterStore store = BoxWithBands();
    measure::MeasureSettings settings;
    settings.sweep.amplitude = std::pow(10.0, -12.0 / 20.0); // kdsp measure's default level
    settings.smoothing = Sixth;
    const std::vector<double> hz = measure::LogFrequencies(20.0, 20000.0, 48);
    measure::FrequencyResponse truth{hz, BandsDb(store, hz), {}};
    for (std::size_t i = 0; i < hz.size(); ++i)
        truth.db[i] += measure::LevelAt(*room, hz[i]);
    truth = measure::Smooth(truth, Sixth);

    double largest = 0.0, largestHz = 0.0, rms = 0.0;
    for (auto _ : state) {
        BoxInRoom sound(store, *room);
        const auto report = measure::MeasureWithSweeps(sound, sound.outputs()[0], sound.inputs()[0],
                                                       settings, {}, error);
        if (!report) {
            state.SkipWithError(error.c_str());
            return;
        }
        largest = rms = 0.0;
        int points = 0;
        for (std::size_t i = 0; i < hz.size(); ++i) {
            if (hz[i] < LowHz || hz[i] > HighHz)
                continue;
            const double apart = report->response.db[i] - truth.db[i];
            if (std::abs(apart) > largest) {
                largest = std::abs(apart);
                largestHz = hz[i];
            }
            rms += apart * apart;
            ++points;
        }
        rms = std::sqrt(rms / points);
    }
    state.counters["max_dB"] = largest;
    state.counters["max_at_Hz"] = largestHz;
    state.counters["rms_dB"] = rms;
}
BENCHMARK_CAPTURE(MeasureShippedRoom, banquet_hall, std::string("banquet_hall.txt"))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeasureShippedRoom, living_room, std::string("living_room.txt"))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeasureShippedRoom, small_ktv_room, std::string("small_ktv_room.txt"))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
