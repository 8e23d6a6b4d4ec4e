/*
 * Checks ParameterModel, which takes edits from view addresses to the store and sends them through
 * a CommitSink, while a ModelObserver hears about input-gain editability and refreshes. The
 * selection decides which store page a view page stands for, both for commits and for
 * loadViewValues. Sending can be held off by nested guard scopes. Equaliser resets and channel
 * copies change the store directly, and StartupStore and ResetStoreForBinding give the store's
 * starting and rebinding contents.
 */
#include "model/parameter_model.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace kdsp {
namespace {

// Keeps each sent tag and value in the order they were sent.
struct RecordingSink : CommitSink {
    std::vector<std::pair<Tag, std::int32_t>> sent;
    void sendParameter(Tag tag, std::int32_t value) override { sent.emplace_back(tag, value); }
};

// Keeps each observer call in order, so a test can check both the values and how many calls came.
struct RecordingObserver : ModelObserver {
    std::vector<bool> gainEnabled;
    std::vector<int> refreshes;
    void musicInputGainEnabled(bool enabled) override { gainEnabled.push_back(enabled); }
    void refreshRequested(int viewPage) override { refreshes.push_back(viewPage); }
};

class ParameterModelTest : public ::testing::Test {
protected:
    RecordingSink sink;
    RecordingObserver observer;
    ParameterStore parameters = StartupStore();
    // The model takes parameters, sink and observer, which are declared first and so are already
    // built.
    ParameterModel model{parameters, sink, observer};
};

// Spot checks of values that StartupStore writes, given by page and slot.
TEST_F(ParameterModelTest, StartupStoreHoldsTheStartupContent) {
    struct Case {
        int page, slot, value;
    } cases[] = {
        {0, 0, 1},    {0, 1, 10},    {0, 2, 11},    {0, 93, 12},   {0, 94, 13},   {0, 88, 1},
        {0, 85, 1},   {30, 20, 4},   {30, 21, 1},   {0, 7, 360},   {3, 12, 360},  {4, 12, 360},
        {5, 12, 360}, {6, 12, 360},  {7, 9, 360},   {8, 19, 360},  {19, 19, 360}, {20, 15, 0},
        {0, 3, 0},    {26, 0, 0},    {0, 10, 1},    {0, 11, 2},    {0, 12, 120},  {0, 13, 16},
        {0, 14, 16},  {0, 81, 333},  {1, 1, 2},     {2, 2, 1},     {2, 23, 280},  {3, 111, 360},
        {7, 42, 300}, {19, 67, 272}, {20, 28, 280}, {21, 27, 280}, {24, 22, 280}, {25, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model.store().value(c.page, c.slot), c.value) << c.page << ":" << c.slot;
}

// With mic page 4 selected, view page 3 stands for store page 4. The view and store page 4 take
// 150, store page 3 keeps its startup 120, and the sink gets the store tag.
TEST_F(ParameterModelTest, CommitWritesViewStoreAndSink) {
    model.selection().CurrentMicPage = 4;
    model.commitValue(makeTag(3, 17), 150);

    EXPECT_EQ(model.viewValues().value(3, 17), 150);
    EXPECT_EQ(model.store().value(4, 17), 150);
    EXPECT_EQ(model.store().value(3, 17), 120);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], std::make_pair(makeTag(4, 17), 150));
}

// Guard scopes nest, so ending the inner one does not resume sending while the outer one lives.
// Commits and the equaliser reset still reach the store, but the sink gets nothing until both
// scopes end.
TEST_F(ParameterModelTest, CommitsWhileSendingIsSuppressedStayInTheConsole) {
    {
        const ApplyGuard::Scope outer = model.suppressSending();
        {
            const ApplyGuard::Scope inner = model.suppressSending();
            model.commitValue(makeTag(PageMic1, 1), 3);
        }
        model.commitValue(makeTag(PageMic1, 2), 40);
        model.resetEq(PageMic1);
        EXPECT_TRUE(model.sendingSuppressed());
    }
    EXPECT_EQ(model.store().value(PageMic1, 1), 3);
    EXPECT_EQ(model.store().value(PageMic1, 2), 40);
    EXPECT_TRUE(sink.sent.empty());

    // Once both scopes are gone, the next commit is sent again.
    model.commitValue(makeTag(PageMic1, 1), 4);
    EXPECT_FALSE(model.sendingSuppressed());
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], std::make_pair(makeTag(PageMic1, 1), 4));
}

// Resolving music slot 0 tells the observer whether the input gain can be edited, judged from
// store slot 88: 0 gives false and 3 gives true. Resolving slot 1 makes no call, so there are two
// calls in all.
TEST_F(ParameterModelTest, ResolvingTheInputGainTellsWhetherItIsEditable) {
    model.store().setValue(PageMusic, 88, 0);
    model.resolveStoreTag(makeTag(0, 0));
    model.store().setValue(PageMusic, 88, 3);
    model.resolveStoreTag(makeTag(0, 0));
    model.resolveStoreTag(makeTag(0, 1));
    EXPECT_EQ(observer.gainEnabled, (std::vector<bool>{false, true}));
}

// Music page 1 shows on view page 0, and output page 14 shows on view page 8, with offset 0
// choosing the sing entries. Store values of pages not selected, such as 0 and 15, do not reach
// the view, and page 30 slot 20 keeps its startup 4.
TEST_F(ParameterModelTest, LoadViewValuesFollowsTheSelection) {
    auto& store = model.store();
    auto& sel = model.selection();
    sel.CurrentMusicPage = 1;
    sel.CurrentOutputPage = 14;
    sel.OutputModeOffset = 0;
    store.setValue(1, 5, 77);   // music right band 1 gain
    store.setValue(0, 15, 55);  // music left band 1 gain: hidden
    store.setValue(14, 30, 33); // surround right sing band
    store.setValue(12, 12, 9);  // surround limiter lives on the left page
    store.setValue(10, 10, 41); // main right delay, sing
    store.setValue(15, 11, 1);  // surround right mute, disco: not shown
    store.setValue(14, 11, 0);

    model.loadViewValues();

    const auto& view = model.viewValues();
    EXPECT_EQ(view.value(0, 15), 77);
    EXPECT_EQ(view.value(8, 30), 33);
    EXPECT_EQ(view.value(8, 12), 9);
    EXPECT_EQ(view.value(10, 10), 41);
    EXPECT_EQ(view.value(14, 11), 0);
    EXPECT_EQ(view.value(30, 20), 4);
}

// Here view page 8 stands for store page 13. Only its band slots go back to 120, so slot 20 and
// page 12 keep their values. Page 26 slot 10 is set to 1 and is the only write sent, followed by
// one refresh of view page 8.
TEST_F(ParameterModelTest, ResetEqOfOneViewPageResetsItsStorePageAndTellsTheBox) {
    auto& store = model.store();
    model.selection().CurrentOutputPage = 13;
    store.setValue(13, 21 + 2, 7);
    store.setValue(13, 20, 1);     // EQ pass: not a band slot
    store.setValue(12, 21 + 2, 7); // another page keeps its bands

    model.resetEq(8);

    EXPECT_EQ(store.value(13, 23), 120);
    EXPECT_EQ(store.value(13, 20), 1);
    EXPECT_EQ(store.value(12, 23), 7);
    EXPECT_EQ(store.value(26, 10), 1);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], std::make_pair(makeTag(26, 10), 1));
    EXPECT_EQ(observer.refreshes, std::vector<int>{8});
}

// The aux view page resets through page 26 slot 18, and the hint view page, with hint page 23
// selected, resets through slot 16.
TEST_F(ParameterModelTest, ResetEqNumbersAuxAndHintPages) {
    model.selection().CurrentHintPage = 23;
    model.resetEq(21);
    model.resetEq(22);
    ASSERT_EQ(sink.sent.size(), 2u);
    EXPECT_EQ(sink.sent[0].first, makeTag(26, 18));
    EXPECT_EQ(sink.sent[1].first, makeTag(26, 16));
}

// With every slot at 999, resetting all pages equals writing band defaults on each band page and
// nothing else. It sends nothing and asks for one refresh with ResetAllPages.
TEST_F(ParameterModelTest, ResetAllTouchesOnlyBandSlotsAndSendsNothing) {
    ParameterStore changed;
    for (int page = 0; page < PageCount; ++page)
        for (int slot = 0; slot < SlotsPerPage; ++slot)
            changed.setValue(page, slot, 999);
    model.store() = changed;

    model.resetEq(ResetAllPages);

    ParameterStore expected = changed;
    for (int page = 0; page < BandPageCount; ++page)
        WriteBandDefaults(expected, page);
    EXPECT_EQ(model.store(), expected);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(observer.refreshes, std::vector<int>{ResetAllPages});
}

// Left pages hold 1000 plus the slot and right pages hold -1, so each right value shows which left
// slot it came from. Music right slot 0 takes 1010, from left slot 10, and so on up to slot 74.
// Mic copies slot for slot, while Main and Surround keep some right slots, such as page 10 slot 10
// and page 15 slot 10. Nothing is sent.
TEST_F(ParameterModelTest, CopyChannelCopiesLeftOntoRight) {
    auto& store = model.store();
    for (int slot = 0; slot < SlotsPerPage; ++slot) {
        for (int page : {0, 3, 8, 9, 12, 13})
            store.setValue(page, slot, 1000 + slot);
        for (int page : {1, 4, 10, 11, 14, 15})
            store.setValue(page, slot, -1);
    }

    struct Case {
        ChannelPair pair;
        int toPage, slot, expected;
    } cases[] = {
        {ChannelPair::Music, 1, 0, 1010},    {ChannelPair::Music, 1, 74, 1084},
        {ChannelPair::Music, 1, 75, -1},     {ChannelPair::Mic, 4, 0, 1000},
        {ChannelPair::Mic, 4, 115, 1115},    {ChannelPair::Mic, 4, 116, -1},
        {ChannelPair::Main, 10, 9, 1009},    {ChannelPair::Main, 10, 10, -1},
        {ChannelPair::Main, 11, 11, -1},     {ChannelPair::Main, 11, 70, 1070},
        {ChannelPair::Main, 11, 71, -1},     {ChannelPair::Surround, 14, 12, 1012},
        {ChannelPair::Surround, 15, 10, -1}, {ChannelPair::Surround, 15, 0, 1000},
    };
    for (auto pair :
         {ChannelPair::Music, ChannelPair::Mic, ChannelPair::Main, ChannelPair::Surround})
        model.copyChannel(pair);
    for (const auto& c : cases)
        EXPECT_EQ(store.value(c.toPage, c.slot), c.expected) << c.toPage << ":" << c.slot;
    EXPECT_TRUE(sink.sent.empty());
}

// Rebinding keeps the three dynamic-equaliser gains, but sets slot 3 of that page to 20 and puts
// the main-page slot back to its startup value.
TEST(ParameterStoreTest, BindingAgainKeepsTheDynamicEqualiserGains) {
    ParameterStore store = StartupStore();
    store.setValue(PageDeq, 4, 77);
    store.setValue(PageDeq, 14, 78);
    store.setValue(PageDeq, 24, 79);
    store.setValue(PageDeq, 3, 5);
    store.setValue(PageMain, 30, 9);

    ResetStoreForBinding(store);

    EXPECT_EQ(store.value(PageDeq, 4), 77);
    EXPECT_EQ(store.value(PageDeq, 14), 78);
    EXPECT_EQ(store.value(PageDeq, 24), 79);
    EXPECT_EQ(store.value(PageDeq, 3), 20);
    EXPECT_EQ(store.value(PageMain, 30), StartupStore().value(PageMain, 30));
}

} // namespace
} // namespace kdsp
