/*
 * Checks that ChooseBands frees only the bands its policy allows, and that PlanFit writes only
 * those bands and predicts a curve nearer the target than the room alone. Each test builds a
 * UserBands store and hands ChooseBands its reader, so the choice is made from the same equaliser
 * the plan writes to.
 */
#include "model/parameter_catalogue.h"
#include "synthetic_rooms.h"
#include "tune/fit_plan.h"

#include <gtest/gtest.h>
#include <map>

namespace kdsp::tune {
namespace {

// A store of one equaliser with bands 2 and 5 set by the user, and band 7
// a peaking band left at 0 dB, which does nothing.
struct UserBands {
    EqSlots eq = *FindEq("main.left");
    std::map<Tag, std::int32_t> values;

    UserBands() {
        for (int band : {2, 5})
            for (const SlotWrite& w : BandWrites(eq, band, {dsp::PeakingBand, 150, 110, 20}))
                values[w.tag] = w.value;
        // Band 7 is written with FlatGainIndex, so ChooseBands sees a peaking band that changes
        // nothing: the cases below expect it among the free bands.
        for (const SlotWrite& w : BandWrites(eq, 7, {dsp::PeakingBand, 150, FlatGainIndex, 20}))
            values[w.tag] = w.value;
    }
    // The lambda captures this, so the store must outlive every call to the reader; tags never
    // written read as 0.
    std::function<std::int32_t(Tag)> reader() const {
        return [this](Tag tag) {
            const auto it = values.find(tag);
            return it == values.end() ? 0 : it->second;
        };
    }
};

TEST(ChooseBands, FreesOnlyWhatTheChoiceAllows) {
    const UserBands store;
    const int n = store.eq.bandCount;
    std::vector<int> bypassed, all;
    for (int b = 1; b <= n; ++b) {
        all.push_back(b);
        if (b != 2 && b != 5)
            bypassed.push_back(b);
    }
    // Each case gives the policy, the cap on free bands (0 for none), the free bands expected in
    // order and how many set bands stay. With All and a cap of 3, bands 1, 2 and 3 are freed, so
    // band 5 is the one kept.
    const struct {
        const char* what;
        FreeBands which;
        int max;
        std::vector<int> free;
        std::size_t kept;
    } cases[] = {
        {"bypassed only", FreeBands::Bypassed, 0, bypassed, 2},
        {"bypassed, at most 3", FreeBands::Bypassed, 3, {1, 3, 4}, 2},
        {"all", FreeBands::All, 0, all, 0},
        {"all, at most 3", FreeBands::All, 3, {1, 2, 3}, 1},
    };
    for (const auto& c : cases) {
        const BandChoice choice = ChooseBands(store.eq, store.reader(), c.which, c.max);
        EXPECT_EQ(choice.free, c.free) << c.what;
        EXPECT_EQ(choice.kept.size(), c.kept) << c.what;
        // Whatever is freed, inPlace holds bands 2 and 5 only, since band 7 at 0 dB adds nothing
        // to the sound.
        EXPECT_EQ(choice.inPlace.size(), 2u) << c.what << ": the bands the sound went through";
    }
}

TEST(PlanFit, WritesOnlyTheFreeBandsAndPredictsTheResult) {
    const UserBands store;
    const BandChoice choice = ChooseBands(store.eq, store.reader(), FreeBands::Bypassed);
    const FitLimits limits;
    const FitPlan plan =
        PlanFit(test::TypicalRoom(), HouseTarget(FlatTarget), store.eq, choice, limits);
    ASSERT_FALSE(plan.writes.empty());
    for (const SlotWrite& w : plan.writes) {
        const Parameter* p = Parameters().find(w.tag);
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p->band, 2) << p->name;
        EXPECT_NE(p->band, 5) << p->name;
    }
    EXPECT_LT(plan.fit.rmsDb, plan.fit.rmsBeforeDb);
    // The predicted curve is the target less the fit's error: its RMS
    // distance from the target (outside nulls) is about the fit's.
    ASSERT_EQ(plan.predictedDb.size(), plan.hz.size());
    ASSERT_EQ(plan.targetDb.size(), plan.hz.size());
    // The sum covers every point, nulls included, so it bounds the prediction only loosely: it
    // must still beat the error before the fit.
    double sum = 0.0;
    for (std::size_t i = 0; i < plan.hz.size(); ++i) {
        const double e = plan.predictedDb[i] - plan.targetDb[i];
        sum += e * e;
    }
    const double rms = std::sqrt(sum / static_cast<double>(plan.hz.size()));
    EXPECT_LT(rms, plan.fit.rmsBeforeDb);
}

TEST(PlanFit, NoFreeBandWritesNothing) {
    const UserBands store;
    // An empty BandChoice frees nothing, yet the plan still carries a predicted curve on its whole
    // grid.
    const FitPlan plan =
        PlanFit(test::TypicalRoom(), HouseTarget(FlatTarget), store.eq, {}, FitLimits{});
    EXPECT_TRUE(plan.writes.empty());
    EXPECT_EQ(plan.predictedDb.size(), plan.hz.size());
}

} // namespace
} // namespace kdsp::tune
