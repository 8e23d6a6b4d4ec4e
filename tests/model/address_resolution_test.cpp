/*
 * Tests how view addresses map onto store addresses. `ResolveStoreTag` maps a tag as the current
 * view page shows it to the tag in the parameter store. It does so from the pages chosen in a
 * `ViewSelection` and from the input source stored at slot 88 of `PageMusic`. `BandOfTag` finds
 * the band point and position of a tag, and `ResolveQSlot` picks the slot that holds Q from the
 * band type kept in a `ViewValues`. Tags are built with `makeTag(page, slot)`.
 */
#include "model/address_resolution.h"

#include <gtest/gtest.h>

namespace kdsp {
namespace {

// One resolution case: the pages selected, the input source to store, the tag as seen on the view,
// and the store tag expected.
struct ResolveCase {
    const char* name;
    ViewSelection selection;
    int inputSource;
    Tag view;
    Tag expected;
};

// Applies one change to a default `ViewSelection`, so the constant table below can set single
// fields.
ViewSelection selectionWith(auto change) {
    ViewSelection s;
    change(s);
    return s;
}

// With music page 1 chosen, view 0:25 moves to 1:15, while 0:5 and 0:85 stay. The input gain view
// 0:0 follows the stored source: sources 0 and 1 map to slot 0, 2 to 1, 3 to 2, 4 to 93, 5 to 94,
// and an unknown 9 to 0. With output page 15 and mode offset 1, page 8 tags move to 13 or 15
// depending on the slot.
const ResolveCase ResolveCases[] = {
    {"music right moves bands", selectionWith([](auto& s) { s.CurrentMusicPage = 1; }), 1,
     makeTag(0, 25), makeTag(1, 15)},
    {"music right leaves crossover", selectionWith([](auto& s) { s.CurrentMusicPage = 1; }), 1,
     makeTag(0, 5), makeTag(0, 5)},
    {"music right leaves slot 85", selectionWith([](auto& s) { s.CurrentMusicPage = 1; }), 1,
     makeTag(0, 85), makeTag(0, 85)},
    {"input gain of AUTO", {}, 0, makeTag(0, 0), makeTag(0, 0)},
    {"input gain of RCA1", {}, 1, makeTag(0, 0), makeTag(0, 0)},
    {"input gain of RCA2", {}, 2, makeTag(0, 0), makeTag(0, 1)},
    {"input gain of OPTI", {}, 3, makeTag(0, 0), makeTag(0, 2)},
    {"input gain of BLUE", {}, 4, makeTag(0, 0), makeTag(0, 93)},
    {"input gain of USB", {}, 5, makeTag(0, 0), makeTag(0, 94)},
    {"input gain of unknown source", {}, 9, makeTag(0, 0), makeTag(0, 0)},
    {"input gain ignores music right", selectionWith([](auto& s) { s.CurrentMusicPage = 1; }), 5,
     makeTag(0, 0), makeTag(0, 94)},
    {"mic 2", selectionWith([](auto& s) { s.CurrentMicPage = 4; }), 1, makeTag(3, 20),
     makeTag(4, 20)},
    {"mic link flag stays", selectionWith([](auto& s) { s.CurrentMicPage = 4; }), 1, makeTag(3, 13),
     makeTag(3, 13)},
    {"reverb leaves echo tags", selectionWith([](auto& s) { s.CurrentEffectPage = 7; }), 1,
     makeTag(5, 3), makeTag(5, 3)},
    {"echo B", selectionWith([](auto& s) { s.CurrentEffectPage = 6; }), 1, makeTag(5, 3),
     makeTag(6, 3)},
    {"surround right disco limiter",
     selectionWith([](auto& s) { s.CurrentOutputPage = 15, s.OutputModeOffset = 1; }), 1,
     makeTag(8, 13), makeTag(13, 13)},
    {"surround right disco left delay",
     selectionWith([](auto& s) { s.CurrentOutputPage = 15, s.OutputModeOffset = 1; }), 1,
     makeTag(8, 10), makeTag(13, 10)},
    {"surround right disco right delay",
     selectionWith([](auto& s) { s.CurrentOutputPage = 15, s.OutputModeOffset = 1; }), 1,
     makeTag(14, 10), makeTag(15, 10)},
    {"surround right disco band",
     selectionWith([](auto& s) { s.CurrentOutputPage = 15, s.OutputModeOffset = 1; }), 1,
     makeTag(8, 30), makeTag(15, 30)},
    {"main right sing right mute",
     selectionWith([](auto& s) { s.CurrentOutputPage = 10, s.OutputModeOffset = 0; }), 1,
     makeTag(10, 11), makeTag(10, 11)},
    {"main disco right limiter", selectionWith([](auto& s) { s.CurrentOutputPage = 11; }), 1,
     makeTag(8, 12), makeTag(9, 12)},
    {"center disco limiter", selectionWith([](auto& s) { s.CurrentOutputPage = 17; }), 1,
     makeTag(8, 12), makeTag(17, 12)},
    {"center disco delay", selectionWith([](auto& s) { s.CurrentOutputPage = 17; }), 1,
     makeTag(8, 10), makeTag(17, 10)},
    {"hint page 3", selectionWith([](auto& s) { s.CurrentHintPage = 24; }), 1, makeTag(22, 7),
     makeTag(24, 7)},
    {"record is its own page", {}, 1, makeTag(20, 5), makeTag(20, 5)},
};

TEST(ResolveStoreTag, MapsViewAddressesToStoreAddresses) {
    for (const auto& c : ResolveCases) {
        ParameterStore store;
        // Each case gets a fresh store, with its input source written to `PageMusic` slot 88.
        store.setValue(PageMusic, 88, c.inputSource);
        EXPECT_EQ(ResolveStoreTag(c.view, c.selection, store), c.expected) << c.name;
    }
}

struct BandCase {
    Tag view;
    // A tag that belongs to no band must give {0, 0}.
    BandPoint expected; // {0, 0} for none
};

// For example, 0:4 is point 15 at position 0, 0:13 is point 0 at position 3, and 0:84 is point 14
// at position 4.
const BandCase BandCases[] = {
    {makeTag(0, 4), {15, 0}},  {makeTag(0, 7), {16, 0}},  {makeTag(0, 10), {0, 0}},
    {makeTag(0, 13), {0, 3}},  {makeTag(0, 84), {14, 4}}, {makeTag(0, 85), {0, 0}},
    {makeTag(0, 91), {0, 0}},  {makeTag(2, 2), {0, 0}},   {makeTag(2, 16), {1, 4}},
    {makeTag(2, 24), {2, 2}},  {makeTag(2, 7), {0, 0}},   {makeTag(3, 10), {20, 0}},
    {makeTag(3, 12), {21, 0}}, {makeTag(3, 19), {0, 4}},  {makeTag(5, 9), {7, 0}},
    {makeTag(7, 8), {8, 0}},   {makeTag(8, 17), {10, 0}}, {makeTag(8, 19), {11, 0}},
    {makeTag(8, 26), {1, 0}},  {makeTag(20, 14), {4, 0}}, {makeTag(20, 31), {2, 4}},
    {makeTag(21, 30), {5, 4}}, {makeTag(21, 31), {0, 0}}, {makeTag(22, 25), {4, 4}},
    {makeTag(22, 0), {0, 0}},  {makeTag(25, 3), {0, 0}},
};

TEST(BandOfTag, FindsPointAndPosition) {
    for (const auto& c : BandCases)
        EXPECT_EQ(BandOfTag(c.view), c.expected)
            << "tag " << pageOf(c.view) << ":" << slotOf(c.view);
}

TEST(ResolveQSlot, FollowsTheBandTypeWithoutCopying) {
    struct Case {
        int type;
        Tag asked;
        Tag expected;
    } cases[] = {
        {0, makeTag(0, 13), makeTag(0, 13)}, {1, makeTag(0, 14), makeTag(0, 13)},
        {2, makeTag(0, 13), makeTag(0, 14)}, {3, makeTag(0, 13), makeTag(0, 14)},
        {2, makeTag(0, 12), makeTag(0, 12)}, {2, makeTag(2, 5), makeTag(2, 6)},
    };
    for (const auto& c : cases) {
        ViewValues view;
        // Subtracting the tag's position gives the band's position-0 slot, where the type is
        // written; 0:13 at position 3 gives 0:10.
        const Tag typeSlot = c.asked - BandOfTag(c.asked).position;
        view.setValue(typeSlot, c.type);
        EXPECT_EQ(ResolveQSlot(c.asked, view), c.expected) << "type " << c.type;
    }
}

} // namespace
} // namespace kdsp
