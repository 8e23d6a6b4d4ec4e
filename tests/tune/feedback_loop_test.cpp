// The finder ringing out a closed loop: a microphone through its equaliser
// (the signal chain's own filter runs), a room with resonances at planted
// frequencies and a loop gain the level raises, all offline and in virtual
// time.

#include "chain/filter_run.h"
#include "dsp/filter_design.h"
#include "measure/transform.h"
#include "tune/feedback_finder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <random>

namespace kdsp::tune {
namespace {

constexpr std::size_t Delay = 256; // samples from speaker back to microphone
constexpr std::size_t FrameSize = 4096;
constexpr std::size_t BlocksPerTick = 8; // one spectrum a tick
constexpr double BinHz = dsp::BoxSampleRate / FrameSize;
constexpr double NoiseLevel = 1e-3;
constexpr double GainAtUserLevelDb = -30.0; // broadband loop gain
constexpr double DbPerLevelStep = 1.0;
constexpr int UserLevel = 0;
constexpr int TopLevel = 20;

// Frequencies where the delay puts the loop in phase: multiples of
// rate / Delay (187.5 Hz).
struct Resonance {
    double hz;
    double db;
};
const std::vector<Resonance> Planted = {{1125.0, 26.0}, {2250.0, 23.0}, {3562.5, 20.0}};

class Loop {
public:
    explicit Loop(const std::vector<Resonance>& room) : noise_(7) {
        std::vector<dsp::BiquadCoefficients> sections;
        for (const Resonance& r : room)
            sections.push_back(dsp::PeakingBiquad(r.hz, 20.0, r.db));
        room_.design(sections);
        setBands(std::vector<BoxBand>(20));
    }

    void setLevel(int level) {
        gain_ = std::pow(10.0, (GainAtUserLevelDb + DbPerLevelStep * level) / 20.0);
    }

    void setBands(const std::vector<BoxBand>& bands) {
        std::vector<dsp::BiquadCoefficients> sections;
        for (const BoxBand& b : bands) {
            dsp::BiquadCascade cascade;
            const BandValues v = ValuesOf(b);
            if (b.type != dsp::BypassedBand &&
                dsp::BandBiquads(cascade, v.type, v.hz, v.q, v.gainDb))
                for (int s = 0; s < cascade.count; ++s)
                    sections.push_back(cascade.sections[static_cast<std::size_t>(s)]);
        }
        eq_.design(sections);
    }

    // One tick of sound: what the microphone picks up, through the
    // microphone's equaliser, the speaker, the room and back.
    void run() {
        std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
        for (std::size_t b = 0; b < BlocksPerTick; ++b) {
            std::vector<float> block(Delay);
            for (std::size_t i = 0; i < Delay; ++i)
                block[i] = static_cast<float>(NoiseLevel) * uniform(noise_) +
                           static_cast<float>(gain_) * back_[i];
            mic_.insert(mic_.end(), block.begin(), block.end());
            eq_.process(block, scratch_);
            room_.process(block, scratch_);
            // The amplifier clips.
            for (std::size_t i = 0; i < Delay; ++i)
                back_[i] = std::clamp(block[i], -1.0f, 1.0f);
        }
        if (mic_.size() > FrameSize)
            mic_.erase(mic_.begin(), mic_.end() - static_cast<std::ptrdiff_t>(FrameSize));
    }

    // The microphone's last frame as levels in dB per bin, Hann windowed.
    std::vector<double> spectrum() {
        std::vector<float> windowed(FrameSize);
        for (std::size_t i = 0; i < FrameSize; ++i)
            windowed[i] = mic_[i] * static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi *
                                                                            static_cast<double>(i) /
                                                                            FrameSize));
        const measure::Bins bins = transform_.forward(windowed);
        std::vector<double> db;
        for (const auto& bin : bins)
            db.push_back(20.0 * std::log10(std::abs(bin) + 1e-12));
        return db;
    }

    // RMS of the microphone's last frame over the noise alone.
    double riseDb() const {
        double sum = 0.0;
        for (float s : mic_)
            sum += static_cast<double>(s) * s;
        const double rms = std::sqrt(sum / static_cast<double>(mic_.size()));
        return 20.0 * std::log10(rms / (NoiseLevel / std::sqrt(3.0)));
    }

private:
    std::mt19937 noise_;
    double gain_ = 0.0;
    chain::FilterRun eq_;
    chain::FilterRun room_;
    std::vector<float> back_ = std::vector<float>(Delay, 0.0f);
    std::vector<float> scratch_ = std::vector<float>(Delay);
    std::vector<float> mic_ = std::vector<float>(FrameSize, 0.0f);
    measure::RealTransform transform_{FrameSize};
};

// The console as the finder sees it: every change goes into the loop.
class LoopHost : public FinderHost {
public:
    LoopHost(Loop& loop, std::vector<BoxBand> start) : loop_(loop), bands(std::move(start)) {
        loop_.setBands(bands);
        loop_.setLevel(UserLevel);
    }
    void setLevel(int value) override {
        level = value;
        loop_.setLevel(value);
    }
    void setBand(int number, const BoxBand& band) override {
        bands[static_cast<std::size_t>(number - 1)] = band;
        ++writes[number];
        loop_.setBands(bands);
    }

    Loop& loop_;
    std::vector<BoxBand> bands;
    int level = UserLevel;
    std::map<int, int> writes;
};

double octavesBetween(double a, double b) {
    return std::fabs(std::log2(a / b));
}

TEST(FeedbackFinder, RingsOutEveryPlantedFrequencyAndNothingElse) {
    Loop loop(Planted);
    std::vector<BoxBand> bands(20);
    const BoxBand usersOwn{dsp::HighShelfBand, 250, 110, 16}; // a gentle top cut
    bands[0] = usersOwn;
    LoopHost host(loop, bands);
    FinderSettings settings;
    settings.maxLevel = TopLevel;
    FeedbackFinder finder(host, BinHz, settings);
    finder.start(UserLevel, bands);

    for (int tick = 0; tick < 2000 && finder.state() != FeedbackFinder::State::Finished; ++tick) {
        loop.run();
        finder.addSpectrum(loop.spectrum());
        finder.tick();
    }
    ASSERT_EQ(finder.state(), FeedbackFinder::State::Finished);
    EXPECT_STREQ(finder.outcome(), "done");
    EXPECT_EQ(host.level, UserLevel);
    EXPECT_EQ(host.writes.count(1), 0u) << "the user's band was touched";
    EXPECT_EQ(host.bands[0], usersOwn);

    for (const Resonance& r : Planted) {
        bool found = false;
        for (const PlacedCut& c : finder.cuts())
            found = found || octavesBetween(c.hz, r.hz) <= 1.0 / 12.0;
        EXPECT_TRUE(found) << r.hz << " Hz not found";
    }
    for (const PlacedCut& c : finder.cuts()) {
        bool planted = false;
        for (const Resonance& r : Planted)
            planted = planted || octavesBetween(c.hz, r.hz) <= 1.0 / 12.0;
        EXPECT_TRUE(planted) << "a cut at " << c.hz << " Hz where nothing howls";
        EXPECT_LT(ValuesOf(c.setting).gainDb, 0.0);
        std::printf("cut on band %d at %.1f Hz: %.1f dB, Q %.2f\n", c.band, c.hz,
                    ValuesOf(c.setting).gainDb, ValuesOf(c.setting).q);
    }

    // Stable at the top level with the cuts in place: the noise comes back
    // coloured, not growing.
    host.setLevel(TopLevel);
    for (int tick = 0; tick < 100; ++tick)
        loop.run();
    EXPECT_LT(loop.riseDb(), 20.0);
}

TEST(FeedbackFinder, LeavesAQuietLoopAloneAndTheLevelWhereItWas) {
    Loop loop({});
    std::vector<BoxBand> bands(20);
    LoopHost host(loop, bands);
    FinderSettings settings;
    settings.maxLevel = TopLevel;
    FeedbackFinder finder(host, BinHz, settings);
    finder.start(UserLevel, bands);
    for (int tick = 0; tick < 1000 && finder.state() != FeedbackFinder::State::Finished; ++tick) {
        loop.run();
        finder.addSpectrum(loop.spectrum());
        finder.tick();
    }
    EXPECT_STREQ(finder.outcome(), "done");
    EXPECT_TRUE(finder.cuts().empty());
    EXPECT_TRUE(host.writes.empty());
    EXPECT_EQ(host.level, UserLevel);
}

TEST(FeedbackFinder, StopsWithoutAFreeBandAndWhenTheUserStops) {
    // Every band set by the user: the first howl ends the run untouched.
    {
        Loop loop(Planted);
        const std::vector<BoxBand> bands(20, BoxBand{dsp::PeakingBand, 200, 119, 16});
        LoopHost host(loop, bands);
        FinderSettings settings;
        settings.maxLevel = TopLevel;
        FeedbackFinder finder(host, BinHz, settings);
        finder.start(UserLevel, bands);
        for (int tick = 0; tick < 1000 && finder.state() != FeedbackFinder::State::Finished;
             ++tick) {
            loop.run();
            finder.addSpectrum(loop.spectrum());
            finder.tick();
        }
        EXPECT_STREQ(finder.outcome(), "no free band");
        EXPECT_TRUE(host.writes.empty());
        EXPECT_EQ(host.level, UserLevel);
    }
    // The user stops half way up: the level goes back, nothing more moves.
    {
        Loop loop({});
        const std::vector<BoxBand> bands(20);
        LoopHost host(loop, bands);
        FinderSettings settings;
        settings.maxLevel = TopLevel;
        FeedbackFinder finder(host, BinHz, settings);
        finder.start(3, bands);
        for (int tick = 0; tick < 3 * settings.ticksPerStep; ++tick)
            finder.tick();
        EXPECT_EQ(host.level, 6);
        finder.stop();
        EXPECT_STREQ(finder.outcome(), "stopped");
        EXPECT_EQ(host.level, 3);
        finder.tick();
        finder.addSpectrum(std::vector<double>(FrameSize / 2 + 1, -80.0));
        EXPECT_EQ(host.level, 3);
        EXPECT_EQ(finder.state(), FeedbackFinder::State::Finished);
    }
}

// The finder's hold at the top while a narrow peak grows slowly, as it does
// where the sound takes long to go round the loop: a howl still building
// when the hold would end is waited for, a weak tone that only holds is not.
TEST(FeedbackFinder, WaitsAtTheTopForAHowlStillBuilding) {
    const struct {
        const char* what;
        double dbPerTick;
        bool cut;
    } cases[] = {
        {"a howl still building", 1.5, true},
        {"a weak tone that holds", 0.0, false},
    };
    for (const auto& c : cases) {
        struct : FinderHost {
            void setLevel(int value) override { level = value; }
            void setBand(int, const BoxBand&) override { ++bandsSet; }
            int level = 0;
            int bandsSet = 0;
        } host;
        FinderSettings settings;
        settings.maxLevel = 1;
        settings.ticksPerStep = 1;
        settings.ticksToFinish = 4;
        FeedbackFinder finder(host, BinHz, settings);
        finder.start(0, std::vector<BoxBand>(20));
        finder.tick();
        ASSERT_EQ(host.level, 1) << c.what;
        for (int tick = 0; tick < 40 && finder.state() == FeedbackFinder::State::Raising; ++tick) {
            std::vector<double> levels(FrameSize / 2 + 1, -80.0);
            const std::size_t bin = 1000;
            const double peak = -80.0 + 11.0 + c.dbPerTick * tick;
            levels[bin - 1] = levels[bin + 1] = peak - 4.0;
            levels[bin] = peak;
            finder.addSpectrum(levels);
            finder.tick();
        }
        EXPECT_EQ(host.bandsSet, c.cut ? 1 : 0) << c.what;
        if (!c.cut) {
            EXPECT_STREQ(finder.outcome(), "done") << c.what;
        }
    }
}

} // namespace
} // namespace kdsp::tune
