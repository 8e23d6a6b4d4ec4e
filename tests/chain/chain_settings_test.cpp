/*
 * Tests ReadChainSettings, which turns the index values held by a ParameterStore into physical
 * settings for the music channels and the outputs. Each test starts from PassingStore, sets
 * parameters by the text a user would type, reads the settings and checks the values, finding each
 * output by name through Output.
 */
#include "chain/chain_settings.h"
#include "chain_test_support.h"

#include <gtest/gtest.h>

namespace kdsp::chain {
namespace {

// A miss adds a non-fatal failure and returns the first output so the test can go on, which needs
// outputs to be non-empty.
const OutputSetting& Output(const ChainSettings& s, std::string_view name) {
    for (const OutputSetting& o : s.outputs) {
        if (o.name == name)
            return o;
    }
    ADD_FAILURE() << "no output " << name;
    return s.outputs.front();
}

TEST(ChainSettings, ReadsPhysicalValuesThroughTheCatalogue) {
    ParameterStore store = PassingStore();
    Set(store, "music.input.source", "RCA2");
    Set(store, "music.input.rca2.gain", "-3.5dB");
    Set(store, "music.left.eq.2.type", "LSEQ");
    Set(store, "music.left.eq.2.freq", "125Hz");
    Set(store, "music.left.eq.2.gain", "4.2dB");
    // The band is a low shelf, so its Q comes from shelf_q and the 5.0 set on q is not used.
    Set(store, "music.left.eq.2.shelf_q", "0.84");
    Set(store, "music.left.eq.2.q", "5.0");
    Set(store, "music.hpf.type", "24dB Link-Riley");
    Set(store, "music.hpf.freq", "40Hz");
    Set(store, "main.sing.left.delay", "2.5ms");
    Set(store, "main.sing.left.mix.music.phase", "inverted");
    Set(store, "main.sing.left.mix.music.level", "50%");
    Set(store, "main.sing.left.limiter.threshold", "-6dBu");
    Set(store, "main.sing.left.limiter.attack", "11ms");
    Set(store, "main.sing.left.limiter.release", "Atk x 8");
    Set(store, "main.sing.right.mute", "on");
    const ChainSettings s = ReadChainSettings(store);

    EXPECT_DOUBLE_EQ(s.musicGainDb, -3.5);
    // Bands count from 0, so eq.2 is at(1).
    const EqBandSetting& band = s.musicLeft.bands.at(1);
    EXPECT_EQ(band.type, dsp::LowShelfBand);
    EXPECT_NEAR(band.hz, 125.0, 2.0);
    EXPECT_NEAR(band.gainDb, 4.2, 1e-9);
    EXPECT_NEAR(band.q, 0.84, 1e-9) << "a shelf takes its own Q";
    EXPECT_EQ(s.musicLeft.bands.size(), 15u);
    // The high-pass filter is shared by both music channels.
    EXPECT_EQ(s.musicRight.highPass.kind, 9);
    EXPECT_NEAR(s.musicRight.highPass.hz, 40.0, 1.0);

    const OutputSetting& left = Output(s, "main.left");
    EXPECT_DOUBLE_EQ(left.delayMs, 2.5);
    EXPECT_TRUE(left.music.inverted);
    EXPECT_DOUBLE_EQ(left.music.level, 0.5);
    EXPECT_TRUE(left.limiter.present);
    EXPECT_DOUBLE_EQ(left.limiter.thresholdDb, -6.0);
    // Atk x 8 with the 11 ms attack gives 8 × 11 = 88 ms.
    EXPECT_DOUBLE_EQ(left.limiter.releaseMs, 88.0);
    EXPECT_EQ(left.filter.bands.size(), 10u);

    // The right channel has no limiter of its own: it shares the left one.
    const OutputSetting& right = Output(s, "main.right");
    EXPECT_TRUE(right.muted);
    EXPECT_FALSE(left.muted);
    EXPECT_DOUBLE_EQ(right.limiter.thresholdDb, -6.0);
}

TEST(ChainSettings, OutputModeChoosesTheOutputPages) {
    ParameterStore store = PassingStore();
    Set(store, "main.sing.left.delay", "1ms");
    Set(store, "main.disco.left.delay", "7ms");
    EXPECT_DOUBLE_EQ(Output(ReadChainSettings(store), "main.left").delayMs, 1.0);
    // With output.mode set to disco, main.left reads from the main.disco pages, so its delay
    // becomes 7 ms.
    Set(store, "output.mode", "disco");
    EXPECT_DOUBLE_EQ(Output(ReadChainSettings(store), "main.left").delayMs, 7.0);
}

// Values the box never sends (a corrupt store) stay inside their ranges.
TEST(ChainSettings, OutOfRangeStoreValuesAreLimited) {
    ParameterStore store = PassingStore();
    // setValue takes raw indices and skips ParseValueText, so these values lie outside what the
    // catalogue names; reading limits the gain to 12 dB, sets the type to bypassed and sets the
    // delay to 0.
    store.setValue(Parameters().find("music.left.eq.1.gain")->tag, 100000);
    store.setValue(Parameters().find("music.left.eq.1.type")->tag, -7);
    store.setValue(Parameters().find("main.sing.left.delay")->tag, -5);
    const ChainSettings s = ReadChainSettings(store);
    EXPECT_DOUBLE_EQ(s.musicLeft.bands.at(0).gainDb, 12.0);
    EXPECT_EQ(s.musicLeft.bands.at(0).type, dsp::BypassedBand);
    EXPECT_DOUBLE_EQ(Output(s, "main.left").delayMs, 0.0);
}

} // namespace
} // namespace kdsp::chain
