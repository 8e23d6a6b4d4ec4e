#include "model/page_catalogue.h"
#include "model/view_choice.h"

#include <gtest/gtest.h>

namespace kdsp {
namespace {

// Link states: 0 left, 1 same, 2 right. Output mode offset: 0 sing, 1 disco.
TEST(ViewChoiceTest, EachTabPointsTheSharedPagesAtItsStorePages) {
    struct Case {
        const char* name;
        int viewType;
        ViewSelection before;
        ViewSelection after;
        int view;
    };
    const auto with = [](auto change) {
        ViewSelection selection;
        change(selection);
        return selection;
    };
    const ViewSelection plain;
    const Case cases[] = {
        {"music, left", 0, plain, plain, makeTag(0, 0)},
        {"music, right", 0, with([](ViewSelection& s) { s.MusicLinkState = 2; }),
         with([](ViewSelection& s) {
             s.MusicLinkState = 2;
             s.CurrentMusicPage = PageMusicRight;
         }),
         makeTag(0, 0)},
        {"microphone 1 leaves a split on the right", 2, with([](ViewSelection& s) {
             s.MicLinkState = 2;
             s.CurrentMicPage = PageMic2;
         }),
         plain, makeTag(PageMic1, 1)},
        {"microphone 1 keeps a link", 2, with([](ViewSelection& s) { s.MicLinkState = 1; }),
         with([](ViewSelection& s) { s.MicLinkState = 1; }), makeTag(PageMic1, 1)},
        {"microphone 2 splits", 3, plain, with([](ViewSelection& s) {
             s.MicLinkState = 2;
             s.CurrentMicPage = PageMic2;
         }),
         makeTag(PageMic1, 1)},
        {"microphone 2 linked edits microphone 1", 3,
         with([](ViewSelection& s) { s.MicLinkState = 1; }),
         with([](ViewSelection& s) { s.MicLinkState = 1; }), makeTag(PageMic1, 1)},
        {"effect shows the reverb when it was chosen", 4,
         with([](ViewSelection& s) { s.CurrentEffectPage = PageReverb; }),
         with([](ViewSelection& s) { s.CurrentEffectPage = PageReverb; }), makeTag(PageReverb, 2)},
        {"effect, echo", 4, plain, plain, makeTag(PageEcho, 2)},
        {"main, disco, right", 5, with([](ViewSelection& s) { s.MainLinkState = 2; }),
         with([](ViewSelection& s) {
             s.MainLinkState = 2;
             s.CurrentOutputPage = PageMain + 1 + 2;
         }),
         makeTag(PageMain, 3)},
        {"surround, sing", 6, with([](ViewSelection& s) { s.OutputModeOffset = 0; }),
         with([](ViewSelection& s) {
             s.OutputModeOffset = 0;
             s.CurrentOutputPage = PageSurround;
         }),
         makeTag(PageMain, 3)},
        {"centre, disco", 7, plain,
         with([](ViewSelection& s) { s.CurrentOutputPage = PageCenter + 1; }),
         makeTag(PageMain, 3)},
        {"sub, disco", 8, plain, with([](ViewSelection& s) { s.CurrentOutputPage = PageSub + 1; }),
         makeTag(PageMain, 3)},
        {"hint", 9, plain, plain, makeTag(PageHint, 4)},
        {"record", 10, plain, plain, makeTag(PageRec, 5)},
        {"auxiliary, second set", 11, plain, plain, makeTag(PageAux, 6)},
        {"auxiliary, first set", 12, plain, plain, makeTag(PageAux, 6)},
        {"dynamic equaliser", 1, plain, plain, makeTag(PageDeq, 8)},
        {"unknown", 13, plain, plain, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewSelection selection = c.before;
        EXPECT_EQ(ChooseStorePages(selection, c.viewType), c.view);
        EXPECT_EQ(selection.CurrentMusicPage, c.after.CurrentMusicPage);
        EXPECT_EQ(selection.CurrentMicPage, c.after.CurrentMicPage);
        EXPECT_EQ(selection.CurrentEffectPage, c.after.CurrentEffectPage);
        EXPECT_EQ(selection.CurrentOutputPage, c.after.CurrentOutputPage);
        EXPECT_EQ(selection.MicLinkState, c.after.MicLinkState);
    }
}

TEST(ViewChoiceTest, PanelsFollowTheViewAndTheChannelSplit) {
    struct Case {
        int viewType;
        bool independent;
        ViewPanels panels;
    } cases[] = {
        {0, true, {true, false}},  {0, false, {false, false}}, {2, false, {true, false}},
        {3, false, {true, false}}, {5, true, {true, true}},    {6, false, {false, true}},
        {7, true, {false, true}},  {8, true, {false, true}},   {1, true, {false, false}},
        {4, true, {false, false}}, {11, true, {false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelsOfView(c.viewType, c.independent), c.panels)
            << c.viewType << (c.independent ? " independent" : " linked");
}

} // namespace
} // namespace kdsp
