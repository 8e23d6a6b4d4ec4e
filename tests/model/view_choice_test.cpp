/*
 * Tests ChooseStorePages, which maps a view tab to a ViewId and may rewrite the current page
 * fields of a ViewSelection, and PanelsOfView, which picks the panels for a view depending on
 * whether its channels are independent. Both tests are table-driven. The first gives each case a
 * selection before the call and the fields expected after it. The loops label every failure with
 * its case, through SCOPED_TRACE or a streamed message.
 */
#include "model/page_catalogue.h"
#include "model/view_choice.h"

#include <gtest/gtest.h>

namespace kdsp {
namespace {

// Link states: 0 left, 1 same, 2 right. Output mode offset: 0 sing, 1 disco.
TEST(ViewChoiceTest, EachTabPointsTheSharedPagesAtItsStorePages) {
    // before is handed to the call; after holds the expected page fields and microphone channel
    // count; view is the ViewId the call must return.
    struct Case {
        const char* name;
        ViewType viewType;
        ViewSelection before;
        ViewSelection after;
        ViewId view;
    };
    // Starts from a default ViewSelection and applies the lambda, so each case spells out only the
    // fields that differ from the defaults.
    const auto with = [](auto change) {
        ViewSelection selection;
        change(selection);
        return selection;
    };
    // A case with plain as both before and after expects the call to leave every checked field at
    // its default.
    const ViewSelection plain;
    // The last entry casts 13 to ViewType, a value none of the named cases use; it expects a
    // default ViewId and an untouched selection.
    const Case cases[] = {
        {"music, left", ViewType::Music, plain, plain, ViewId{PageMusic, 0}},
        {"music, right", ViewType::Music, with([](ViewSelection& s) { s.MusicChannels = 2; }),
         with([](ViewSelection& s) {
             // With two music channels, choosing the music tab moves the current music page to
             // PageMusicRight.
             s.MusicChannels = 2;
             s.CurrentMusicPage = PageMusicRight;
         }),
         ViewId{PageMusic, 0}},
        {"microphone 1 leaves a split on the right", ViewType::Mic1, with([](ViewSelection& s) {
             // Choosing microphone 1 from a split resting on PageMic2 expects the plain selection
             // back, so both MicChannels and CurrentMicPage return to their defaults.
             s.MicChannels = 2;
             s.CurrentMicPage = PageMic2;
         }),
         plain, ViewId{PageMic1, 1}},
        {"microphone 1 keeps a link", ViewType::Mic1,
         with([](ViewSelection& s) { s.MicChannels = 1; }),
         with([](ViewSelection& s) { s.MicChannels = 1; }), ViewId{PageMic1, 1}},
        {"microphone 2 splits", ViewType::Mic2, plain, with([](ViewSelection& s) {
             // Choosing microphone 2 from defaults both splits the channels and moves to PageMic2;
             // both microphone tabs return ViewId{PageMic1, 1}.
             s.MicChannels = 2;
             s.CurrentMicPage = PageMic2;
         }),
         ViewId{PageMic1, 1}},
        {"microphone 2 linked edits microphone 1", ViewType::Mic2,
         with([](ViewSelection& s) { s.MicChannels = 1; }),
         with([](ViewSelection& s) { s.MicChannels = 1; }), ViewId{PageMic1, 1}},
        {"effect shows the reverb when it was chosen", ViewType::Effect,
         with([](ViewSelection& s) { s.CurrentEffectPage = PageReverb; }),
         with([](ViewSelection& s) { s.CurrentEffectPage = PageReverb; }), ViewId{PageReverb, 2}},
        {"effect, echo", ViewType::Effect, plain, plain, ViewId{PageEcho, 2}},
        {"main, disco, right", ViewType::Main, with([](ViewSelection& s) { s.MainChannels = 2; }),
         with([](ViewSelection& s) {
             s.MainChannels = 2;
             // Per the legend, the output page is the base page plus the mode offset plus the link
             // state: PageMain + 1 (disco) + 2 (right).
             s.CurrentOutputPage = PageMain + 1 + 2;
         }),
         ViewId{PageMain, 3}},
        {"surround, sing", ViewType::Surround,
         with([](ViewSelection& s) { s.OutputModeOffset = 0; }), with([](ViewSelection& s) {
             // Sing has offset 0, so the surround page is PageSurround itself; the plain centre
             // and sub cases land one page higher, on the disco offset.
             s.OutputModeOffset = 0;
             s.CurrentOutputPage = PageSurround;
         }),
         ViewId{PageMain, 3}},
        {"centre, disco", ViewType::Center, plain,
         with([](ViewSelection& s) { s.CurrentOutputPage = PageCenter + 1; }), ViewId{PageMain, 3}},
        {"sub, disco", ViewType::Sub, plain,
         with([](ViewSelection& s) { s.CurrentOutputPage = PageSub + 1; }), ViewId{PageMain, 3}},
        {"hint", ViewType::Hint, plain, plain, ViewId{PageHint, 4}},
        {"record", ViewType::Record, plain, plain, ViewId{PageRec, 5}},
        {"auxiliary, second set", ViewType::AuxSecondSet, plain, plain, ViewId{PageAux, 6}},
        {"auxiliary, first set", ViewType::AuxFirstSet, plain, plain, ViewId{PageAux, 6}},
        {"dynamic equaliser", ViewType::DynamicEq, plain, plain, ViewId{PageDeq, 8}},
        {"unknown", static_cast<ViewType>(13), plain, plain, ViewId{}},
    };
    // All output tabs share ViewId{PageMain, 3}; only the page fields tell them apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call edits the selection in place, so it works on a copy and the case table stays
        // const.
        ViewSelection selection = c.before;
        EXPECT_EQ(ChooseStorePages(selection, c.viewType), c.view);
        // Only the four page fields and MicChannels are compared; the music and main channel
        // counts and the mode offset are not checked.
        EXPECT_EQ(selection.CurrentMusicPage, c.after.CurrentMusicPage);
        EXPECT_EQ(selection.CurrentMicPage, c.after.CurrentMicPage);
        EXPECT_EQ(selection.CurrentEffectPage, c.after.CurrentEffectPage);
        EXPECT_EQ(selection.CurrentOutputPage, c.after.CurrentOutputPage);
        EXPECT_EQ(selection.MicChannels, c.after.MicChannels);
    }
}

// Output views (main, surround, centre, sub) set the second panel flag. The first flag follows the
// split for music and main, and microphones set it even when linked.
TEST(ViewChoiceTest, PanelsFollowTheViewAndTheChannelSplit) {
    struct Case {
        ViewType viewType;
        bool independent;
        ViewPanels panels;
    } cases[] = {
        {ViewType::Music, true, {true, false}},         {ViewType::Music, false, {false, false}},
        {ViewType::Mic1, false, {true, false}},         {ViewType::Mic2, false, {true, false}},
        {ViewType::Main, true, {true, true}},           {ViewType::Surround, false, {false, true}},
        {ViewType::Center, true, {false, true}},        {ViewType::Sub, true, {false, true}},
        {ViewType::DynamicEq, true, {false, false}},    {ViewType::Effect, true, {false, false}},
        {ViewType::AuxSecondSet, true, {false, false}},
    };
    // The view is streamed as an int, along with the link state, because ViewType has no printer
    // here.
    for (const Case& c : cases)
        EXPECT_EQ(PanelsOfView(c.viewType, c.independent), c.panels)
            << static_cast<int>(c.viewType) << (c.independent ? " independent" : " linked");
}

} // namespace
} // namespace kdsp
