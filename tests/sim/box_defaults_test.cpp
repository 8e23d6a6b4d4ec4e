// A fresh simulated box holds what a box leaving the factory would: the
// demo must look like a real box, not like an empty store.
#include "sim/box_defaults.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace kdsp {
namespace {

// Highest maximum volume the test accepts for any channel.
constexpr int VolumeTop = 84;

// PageVolume holds three values per channel in three runs of three: slots 0–2 the current volume,
// 3–5 the maximum and 6–8 the start volume, so channel c reads c, 3 + c and 6 + c.
TEST(BoxDefaults, VolumesStayWithinTheirMaximum) {
    const ParameterStore store = BoxStartStore();
    const char* channels[] = {"microphone", "music", "effect"};
    for (int c = 0; c < 3; ++c) {
        const int current = store.value(PageVolume, c);
        const int maximum = store.value(PageVolume, 3 + c);
        const int start = store.value(PageVolume, 6 + c);
        EXPECT_GT(maximum, 0) << channels[c];
        EXPECT_LE(maximum, VolumeTop) << channels[c];
        EXPECT_LE(current, maximum) << channels[c];
        EXPECT_LE(start, maximum) << channels[c];
        EXPECT_GT(current, 0) << channels[c];
    }
}

// Covers every page from PageMain up to, but not including, PageRec; slot 0 is the music level,
// slots 16 and 18 the high- and low-pass types, and slot 17 must lie below slot 19.
TEST(BoxDefaults, EveryOutputHasAMixACrossoverAndAShapedEqualiser) {
    const ParameterStore store = BoxStartStore();
    for (int page = PageMain; page < PageRec; ++page) {
        const int highPassType = store.value(page, 16);
        const int lowPassType = store.value(page, 18);
        EXPECT_GT(store.value(page, 0), 0) << page << ": music reaches every output";
        EXPECT_TRUE(highPassType != 0 || lowPassType != 0) << page << ": a crossover";
        EXPECT_LT(store.value(page, 17), store.value(page, 19)) << page;
        int shapedBands = 0;
        // BandCount gives each page its own number of bands; bandSlot finds where band k starts
        // and BandGain is the gain's offset within it.
        for (int band = 0; band < BandCount[static_cast<std::size_t>(page)]; ++band) {
            const int gain = store.value(page, bandSlot(page, band) + BandGain);
            EXPECT_GE(gain, 90) << page << " band " << band << ": within 6 dB";
            EXPECT_LE(gain, 150) << page << " band " << band;
            // 120 is the flat gain, so any other value counts as shaping; a page whose bands are
            // all flat fails the check below.
            shapedBands += gain != 120 ? 1 : 0;
        }
        EXPECT_GT(shapedBands, 0) << page;
    }
    // The sub takes over where the Main lets go.
    EXPECT_EQ(store.value(PageSub, 19), store.value(PageMain, 17));
    // PageMain + 1 is the other output mode's page, and it must start with the same music level.
    EXPECT_EQ(store.value(PageMain, 0), store.value(PageMain + 1, 0)) << "both output modes";
}

TEST(BoxDefaults, AuxiliaryLimitsLieInTheirRanges) {
    const ParameterStore store = BoxStartStore();
    // Six pairs start at slot 31 of PageAux, pair p using slots 31 + 2p and 32 + 2p, so slots 31
    // to 42 are covered; the two ranges meet only at 120, so the upper value is never below the
    // lower one.
    for (int pair = 0; pair < 6; ++pair) {
        const int upper = store.value(PageAux, 31 + 2 * pair);
        const int lower = store.value(PageAux, 32 + 2 * pair);
        EXPECT_GE(upper, 120) << pair;
        EXPECT_LE(upper, 180) << pair;
        EXPECT_GE(lower, 60) << pair;
        EXPECT_LE(lower, 120) << pair;
    }
}

TEST(BoxDefaults, ModesCarryNamesOfTheirOwn) {
    const ModeBank modes = BoxStartModes();
    for (ModeList list : {ModeList::System, ModeList::Hint}) {
        std::set<std::string> names;
        for (int k = 0; k < ModesPerList; ++k) {
            const std::string& name = modes.name(list, k);
            EXPECT_FALSE(name.empty()) << k;
            EXPECT_EQ(name.find_first_of("0123456789"), std::string::npos)
                << name << ": a name, not a number";
            names.insert(name);
        }
        // The set drops duplicates, so its size equals ModesPerList only if no two names in the
        // list are the same.
        EXPECT_EQ(names.size(), static_cast<std::size_t>(ModesPerList)) << "all different";
    }
}

} // namespace
} // namespace kdsp
