/*
 * Checks ComparePresets, which takes two lists of tagged preset values and reports the settings
 * that differ. Each difference carries the setting's dotted name, its block and both values as
 * display text. The helper tagOf looks tags up by name in the parameter catalogue, so every name
 * used here must exist there.
 */
#include "model/parameter_catalogue.h"
#include "presets/preset_diff.h"

#include <gtest/gtest.h>

namespace kdsp {
namespace {

// Uses the find result without checking it; each name passed in the tests is present in the
// catalogue.
Tag tagOf(std::string_view name) {
    return Parameters().find(name)->tag;
}

TEST(PresetDiff, OnlySettingsBothSidesHoldAreCompared) {
    const Tag gain = tagOf("music.left.eq.3.gain");
    const Tag pitch = tagOf("music.pitch");
    const Tag hint = tagOf("hint1.eq.1.gain");
    const Tag reset = tagOf("music.left.eq.reset");
    // Pitch is equal on both sides and hint appears only in a. Reset differs but is not reported,
    // which leaves the gain at 137 against 130 as the only difference.
    const std::vector<PresetValue> a = {{gain, 137}, {pitch, 7}, {hint, 120}, {reset, 0}};
    const std::vector<PresetValue> b = {{pitch, 7}, {gain, 130}, {reset, 1}};
    const auto differences = ComparePresets(a, b);
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0].name, "music.left.eq.3.gain");
    EXPECT_EQ(differences[0].block, "music");
    // These values bear out 0.2dB per raw step from -24dB: 137 gives 27.4 - 24 = 3.4, and 130
    // gives 26.0 - 24 = 2.0.
    EXPECT_EQ(differences[0].aText, "3.4dB");
    EXPECT_EQ(differences[0].bText, "2.0dB");
    // A list compared with itself yields no differences.
    EXPECT_TRUE(ComparePresets(a, a).empty());
}

TEST(PresetDiff, GroupsByBlockWithUnnamedSlotsLastAndNumbersWhereNoTextFits) {
    // Tag 10:12 has no catalogue name, so it is reported by page and slot with plain numbers in
    // the slots group.
    const std::vector<PresetValue> a = {{makeTag(10, 12), 1},
                                        {tagOf("music.pitch"), 1},
                                        {tagOf("output.mode"), 0},
                                        {tagOf("music.left.eq.15.gain"), 1},
                                        {tagOf("aux.music.1.gain_max"), 0}};
    const std::vector<PresetValue> b = {{makeTag(10, 12), 2},
                                        {tagOf("music.pitch"), 2},
                                        {tagOf("output.mode"), 1},
                                        {tagOf("music.left.eq.15.gain"), 2},
                                        {tagOf("aux.music.1.gain_max"), 150}};
    std::vector<std::string> names;
    for (const PresetDifference& d : ComparePresets(a, b))
        names.push_back(d.block + " " + d.name + " " + d.aText + " " + d.bText);
    // The results are grouped by block: music, then output, then aux, with the unnamed slot last
    // even though it comes first in the input. The mode shows as words, pitch 1 and 2 show as -6
    // and -5, and a gain_max of 0 shows as a bare number.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "music music.pitch -6 -5",
                         "music music.left.eq.15.gain -23.8dB -23.6dB",
                         "output output.mode sing disco",
                         "aux aux.music.1.gain_max 0 6.0dB",
                         "slots 10:12 1 2",
                     }));
}

} // namespace
} // namespace kdsp
