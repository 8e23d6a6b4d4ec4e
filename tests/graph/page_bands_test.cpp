/*
 * Tests LoadPageBands, which fills dsp::GraphBands records and the MarkerTags naming the view
 * slots behind each marker from a page's ViewValues. It can load every band or just one, and it
 * returns a result whose code() describes the page. The crossover cases show that type codes are
 * 100 plus the type for a high-pass and 200 plus the type for a low-pass, with 100 and 200 meaning
 * bypass. From the gain cases, index 120 is 0 dB with 0.2 dB per step, so 135 is +3, 150 is +6, 60
 * is -12 and 0 is -24.
 */
#include "graph/page_bands.h"

#include <gtest/gtest.h>

namespace kdsp::graph {
namespace {

// Holds the three outputs so each case starts from default-built bands and tags.
struct Loaded {
    dsp::GraphBands bands;
    MarkerTags tags;
    LoadedBands result;
};

// By default this loads every band and, on the auxiliary page, the first set.
Loaded Load(const ViewValues& view, int page, int band = AllBands, bool auxSecondSet = false) {
    Loaded loaded;
    loaded.result = LoadPageBands(loaded.bands, loaded.tags, view, page, band, auxSecondSet);
    return loaded;
}

TEST(LoadPageBands, DescribesWhatEachPageHolds) {
    struct Case {
        int page;
        int code;
    };
    // The expected code() of each page when read from a default view.
    const Case cases[] = {{PageMusic, 214}, {PageDeq, 2},      {PageMic1, 219},
                          {PageEcho, 206},  {PageReverb, 206}, {PageMain, 209},
                          {PageRec, 202},   {PageAux, 5},      {PageHint, 4}};
    const ViewValues view;
    for (const Case& c : cases)
        EXPECT_EQ(Load(view, c.page).result.code(), c.code) << "page " << c.page;
}

// The frequency index at either end of the scale switches a crossover
// filter off whatever its type slot says.
TEST(LoadPageBands, CrossoverEndsOfTheScaleBypass) {
    struct Case {
        int hpType, hpIndex, lpType, lpIndex;
        dsp::BandTypeCode hpCode;
        float hpHz;
        dsp::BandTypeCode lpCode;
    };
    // Index 0 for the high-pass and 360 for the low-pass are the scale ends, so both bypass, and
    // the high-pass sits at 19 Hz. Indices 1 and 359 keep type 3 (codes 103 and 203). Index 361 is
    // past the end and bypasses too, while type 5 at index 204 gives 105 at 1000 Hz.
    const Case cases[] = {
        {3, 0, 3, 360, 100, 19.0f, 200},
        {3, 1, 3, 359, 103, FrequencyOfIndex(1), 203},
        {5, 204, 2, 361, 105, 1000.0f, 200},
    };
    for (const Case& c : cases) {
        ViewValues view;
        view.setValue(PageMusic, 4, c.hpType);
        view.setValue(PageMusic, 5, c.hpIndex);
        view.setValue(PageMusic, 6, c.lpType);
        view.setValue(PageMusic, 7, c.lpIndex);
        // Only band 3 is asked for, yet records 15 and 16 and their tags still come from the view.
        const Loaded loaded = Load(view, PageMusic, 3);
        EXPECT_EQ(loaded.bands.type[15], c.hpCode);
        EXPECT_EQ(loaded.bands.frequency[15], c.hpHz);
        EXPECT_EQ(loaded.bands.type[16], c.lpCode);
        EXPECT_EQ(loaded.tags[15].frequency, makeTag(PageMusic, 5));
        EXPECT_EQ(loaded.tags[HighPassMarker].frequency, makeTag(PageMusic, 5));
        EXPECT_EQ(loaded.tags[LowPassMarker].frequency, makeTag(PageMusic, 7));
    }
}

// A type value past the crossover list (from the box or a file) draws as
// bypass, whatever the record held for the page drawn before.
TEST(LoadPageBands, CrossoverTypesOutsideTheListDrawAsBypass) {
    struct Case {
        int type;
        dsp::BandTypeCode hpCode;
        dsp::BandTypeCode lpCode;
    };
    // Type 12 is still in the list (codes 112 and 212); 13, 40 and -1 fall outside it and draw as
    // bypass.
    const Case cases[] = {{12, 112, 212}, {13, 100, 200}, {40, 100, 200}, {-1, 100, 200}};
    for (const Case& c : cases) {
        ViewValues view;
        view.setValue(PageMain, 16, c.type);
        view.setValue(PageMain, 17, 100);
        view.setValue(PageMain, 18, c.type);
        view.setValue(PageMain, 19, 200);
        // Main page slots 16 to 19 hold the high-pass type and index and the low-pass type and
        // index, which land in records 10 and 11.
        const Loaded loaded = Load(view, PageMain);
        EXPECT_EQ(loaded.bands.type[10], c.hpCode) << c.type;
        EXPECT_EQ(loaded.bands.type[11], c.lpCode) << c.type;
        EXPECT_EQ(view.value(PageMain, 16), c.type) << "the stored value stays";
    }
}

TEST(LoadPageBands, ReadsTheBandsFields) {
    ViewValues view;
    // Music bands start at slot 10 with five slots each, so record 2 begins at slot 20.
    const int first = 10 + 5 * 2; // music band 3
    view.setValue(PageMusic, first + BandType, 2);
    view.setValue(PageMusic, first + BandFrequency, 204);
    view.setValue(PageMusic, first + BandGain, 135);    // +3 dB
    view.setValue(PageMusic, first + BandQPeaking, 16); // 1.00
    view.setValue(PageMusic, first + BandQShelf, 20);   // 1.26, used by a shelf
    const Loaded loaded = Load(view, PageMusic);
    EXPECT_EQ(loaded.bands.type[2], 2);
    EXPECT_EQ(loaded.bands.frequency[2], 1000.0f);
    EXPECT_FLOAT_EQ(loaded.bands.gain[2], 3.0f);
    // With type 2 the q is taken from the shelf slot, but the q tag below still names the peaking
    // slot.
    EXPECT_FLOAT_EQ(loaded.bands.q[2], 1.26f);
    EXPECT_EQ(loaded.tags[2].frequency, makeTag(PageMusic, first + BandFrequency));
    EXPECT_EQ(loaded.tags[2].gain, makeTag(PageMusic, first + BandGain));
    EXPECT_EQ(loaded.tags[2].q, makeTag(PageMusic, first + BandQPeaking));
}

TEST(LoadPageBands, DynamicEqualiserBandsTakeTenSlotsEach) {
    ViewValues view;
    // Band 1 starts at slot 12 and band 2 at slot 22, so band 1's frequency tag is slot 13.
    view.setValue(PageDeq, 12 + BandFrequency, 204);
    view.setValue(PageDeq, 22 + BandGain, 60); // -12 dB
    const Loaded loaded = Load(view, PageDeq);
    EXPECT_EQ(loaded.bands.frequency[1], 1000.0f);
    EXPECT_FLOAT_EQ(loaded.bands.gain[2], -12.0f);
    EXPECT_EQ(loaded.tags[1].frequency, makeTag(PageDeq, 13));
}

TEST(LoadPageBands, LoadsOnlyTheSelectedBand) {
    ViewValues view;
    dsp::GraphBands bands;
    MarkerTags tags;
    // The first full load from a default view leaves every gain at index 0, which is -24 dB.
    LoadPageBands(bands, tags, view, PageMusic, AllBands, false);
    view.setValue(PageMusic, 10 + 5 * 3 + BandGain, 150);
    view.setValue(PageMusic, 10 + 5 * 5 + BandGain, 150);
    // Both bands 3 and 5 changed in the view, but only record 5 is reloaded.
    LoadPageBands(bands, tags, view, PageMusic, 5, false);
    EXPECT_FLOAT_EQ(bands.gain[5], 6.0f);
    EXPECT_FLOAT_EQ(bands.gain[3], -24.0f) << "band 3 keeps what it had";
}

TEST(LoadPageBands, AuxiliaryPageShowsOneSetOfThree) {
    ViewValues view;
    // All six auxiliary bands get type 1. The set not shown must come out as type 0, hidden, in
    // records 0 to 2 or 3 to 5.
    for (int band = 0; band < 6; ++band)
        view.setValue(BandFieldTag(PageAux, band, BandType), 1);
    for (const bool second : {false, true}) {
        const Loaded loaded = Load(view, PageAux, AllBands, second);
        for (std::size_t r = 0; r < 6; ++r)
            EXPECT_EQ(loaded.bands.type[r], (r >= 3) == second ? 1 : 0) << r << second;
    }
}

} // namespace
} // namespace kdsp::graph
