// Compare after Fit EQ: the image before each fit is offered, the list
// shows what changed since by name, caption and the box's texts, and
// Restore puts that image back as one undo step, on line and off.
#include "app/controls/inputs.h"
#include "app/dialogs/compare_dialog.h"
#include "fit_eq_fixture.h"
#include "model/ab_slots.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTableWidget>

namespace kdsp::test {
namespace {

// A value a fit changed: what the image held before and after.
struct Change {
    std::int32_t before = 0;
    std::int32_t after = 0;
    friend bool operator==(const Change&, const Change&) = default;
};
using Changes = std::map<Tag, Change>;

class FitCompareTest : public FitEqTest {
protected:
    // Fits the small room on `output` with every band and applies it; what
    // the apply changed.
    Changes applyFit(std::string_view output) {
        openRoomOnEveryBand(output);
        Changes changes;
        EXPECT_TRUE(flow().plan()) << output;
        if (!flow().plan())
            return changes;
        for (const tune::SlotWrite& w : flow().plan()->writes)
            if (store().value(w.tag) != w.value)
                changes[w.tag] = {store().value(w.tag), w.value};
        press("FitApply");
        EXPECT_FALSE(dialog().isVisible()) << dialog().statusText().toStdString();
        return changes;
    }
    // Opens compare, as its button does.
    CompareDialog& compare() {
        app.workflows().openCompare();
        return shown();
    }
    CompareDialog& shown() { return *app.workflows().compareDialog(); }
    QComboBox* sources() { return shown().findChild<QComboBox*>("CompareSourceBox"); }
    QPushButton* restoreButton() { return shown().findChild<QPushButton*>("CompareRestore"); }
    QString summary() { return shown().findChild<QLabel*>("CompareSummary")->text(); }
    // What the dialog lists, as the console's value against the other.
    Changes listed() {
        Changes changes;
        for (const PresetDifference& d : shown().differences())
            changes[d.tag] = {d.b, d.a};
        return changes;
    }
    // `a`, then `b` made on top of it.
    static Changes joined(Changes a, const Changes& b) {
        for (const auto& [tag, change] : b) {
            const auto [at, added] = a.try_emplace(tag, change);
            if (!added)
                at->second.after = change.after;
        }
        return a;
    }
    static std::map<Tag, std::int32_t> side(const Changes& changes, bool after) {
        std::map<Tag, std::int32_t> values;
        for (const auto& [tag, change] : changes)
            values[tag] = after ? change.after : change.before;
        return values;
    }
    // What the console's image holds at the addresses of `changes`.
    std::map<Tag, std::int32_t> imageOf(const Changes& changes) {
        std::map<Tag, std::int32_t> values;
        for (const auto& [tag, change] : changes)
            values[tag] = store().value(tag);
        return values;
    }
};

TEST_F(FitCompareTest, ListsWhatTheFitChangedAgainstTheImageBeforeIt) {
    link();
    const Changes changes = applyFit("main.left");
    ASSERT_FALSE(changes.empty());
    const struct {
        Language language;
        const char* source;
        const char* header;
    } cases[] = {
        {Language::Chinese, "拟合前 1: 主声道左 (唱歌)", "拟合前"},
        {Language::English, "Before fit 1: Main left (sing)", "Before the fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        app.console().setLanguage(c.language);
        CompareDialog& dialog = compare();
        EXPECT_EQ(sources()->currentText(), QString::fromUtf8(c.source)) << "the latest fit first";
        EXPECT_EQ(listed(), changes);
        auto* list = dialog.findChild<QTableWidget*>("CompareList");
        EXPECT_EQ(list->horizontalHeaderItem(3)->text(), QString::fromUtf8(c.header));
        ASSERT_EQ(list->rowCount(), static_cast<int>(changes.size()));
        for (int row = 0; row < list->rowCount(); ++row) {
            const Parameter& p =
                *Parameters().find(dialog.differences()[static_cast<std::size_t>(row)].tag);
            const Change& change = changes.at(p.tag);
            EXPECT_EQ(list->item(row, 0)->text().toStdString(), p.name);
            EXPECT_EQ(list->item(row, 1)->text().toStdString(),
                      std::string(p.caption.in(c.language)));
            EXPECT_EQ(list->item(row, 2)->text().toStdString(), FormatParameter(p, change.after));
            EXPECT_EQ(list->item(row, 3)->text().toStdString(), FormatParameter(p, change.before));
        }
        EXPECT_TRUE(restoreButton()->isVisible());
        EXPECT_TRUE(restoreButton()->isEnabled());
        dialog.close();
    }

    // A file offers no way back: opening it is the way there.
    demo.get<Edit>("setupFileNameEdit")->setText("room");
    demo.get<QAbstractButton>("setupFileSave")->click();
    settle();
    compare().compareWith(sources()->findText(QStringLiteral("File: room.Nddt")));
    EXPECT_EQ(sources()->currentText(), "File: room.Nddt");
    EXPECT_FALSE(restoreButton()->isVisible());
}

// Two fits in a row: each image is what the console held just before its
// fit, so the first lists both fits, and putting it back takes both back
// in one step that undo takes back whole.
TEST_F(FitCompareTest, TwoFitsInARowAndAWayBackThatIsItselfUndoable) {
    link();
    app.console().setLanguage(Language::English);
    const Changes left = applyFit("main.left");
    const Changes music = applyFit("music.left");
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(music.empty());
    const Changes both = joined(left, music);

    compare();
    ASSERT_GE(sources()->count(), 2);
    const struct {
        const char* source;
        const Changes& listed;
    } cases[] = {
        {"Before fit 2: Music input left", music},
        {"Before fit 1: Main left (sing)", both},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].source);
        shown().compareWith(i);
        EXPECT_EQ(sources()->currentText(), QString::fromUtf8(cases[i].source));
        EXPECT_EQ(listed(), cases[i].listed);
    }

    box().clearReceivedFrames();
    restoreButton()->click();
    settle();
    EXPECT_EQ(imageOf(both), side(both, false));
    EXPECT_TRUE(boxHolds(side(both, false))) << "sent as any edit is";
    EXPECT_TRUE(shown().differences().empty());
    EXPECT_EQ(summary(), "No differences: the settings are as they were before the fit.");
    EXPECT_FALSE(restoreButton()->isEnabled());
    shown().close();

    app.workflows().undo();
    settle();
    EXPECT_EQ(imageOf(both), side(both, true)) << "one undo takes the way back back";
    EXPECT_TRUE(boxHolds(side(both, true)));
    app.workflows().undo();
    settle();
    EXPECT_EQ(imageOf(music), side(music, false)) << "then the second fit";
    EXPECT_EQ(imageOf(left), side(left, true));
    app.workflows().redo();
    app.workflows().redo();
    settle();
    EXPECT_EQ(imageOf(both), side(both, false)) << "redo puts the way back again";
}

TEST_F(FitCompareTest, AfterAnUndoNothingDiffersUntilRedo) {
    link();
    app.console().setLanguage(Language::English);
    const Changes changes = applyFit("main.left");
    app.workflows().undo();
    settle();
    compare();
    EXPECT_EQ(sources()->currentText(), "Before fit 1: Main left (sing)");
    EXPECT_TRUE(shown().differences().empty());
    EXPECT_EQ(summary(), "No differences: the settings are as they were before the fit.");
    EXPECT_FALSE(restoreButton()->isEnabled());
    shown().close();

    app.workflows().redo();
    settle();
    compare();
    EXPECT_EQ(listed(), changes);
    EXPECT_TRUE(restoreButton()->isEnabled());
}

// A and B kept before the fit hear the image before it and the fit; the
// image before the fit outlives the undo steps a switch clears.
TEST_F(FitCompareTest, ABeforeAndBAfterTheFitByEar) {
    link();
    app.workflows().pressSlot(AbSlots::A);
    app.workflows().pressSlot(AbSlots::B);
    const Changes changes = applyFit("main.left");
    ASSERT_FALSE(changes.empty());
    const struct {
        int slot;
        bool fitted;
    } cases[] = {{AbSlots::A, false}, {AbSlots::B, true}, {AbSlots::A, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot == AbSlots::A ? "A" : "B");
        app.workflows().pressSlot(c.slot);
        settle();
        EXPECT_EQ(imageOf(changes), side(changes, c.fitted));
        EXPECT_TRUE(boxHolds(side(changes, c.fitted)));
        compare();
        EXPECT_EQ(listed().empty(), !c.fitted);
        shown().close();
    }
}

// Off line the fit and the way back change the console's image alone; a
// way back the console cannot take now (busy with the box) says so and
// changes nothing; the volumes are not part of the way back.
TEST_F(FitCompareTest, OffLineTheWayBackChangesTheImageOnly) {
    ASSERT_FALSE(app.engine().online());
    app.console().setLanguage(Language::English);
    const auto boxBefore = box().store();
    const Changes changes = applyFit("main.left");
    ASSERT_FALSE(changes.empty());
    // A volume turned up to listen stays where it is.
    const Tag volume = makeTag(PageVolume, 0);
    const std::int32_t louder = store().value(volume) + 1;
    ASSERT_TRUE(app.workflows().commitAsOneStep({{volume, louder}}));
    compare();
    EXPECT_EQ(listed(), changes);

    app.window().editingGate().setBusy(true);
    restoreButton()->click();
    settle();
    EXPECT_EQ(imageOf(changes), side(changes, true));
    EXPECT_EQ(summary(), "The console is locked or busy with the box; nothing was restored.");
    app.window().editingGate().setBusy(false);

    restoreButton()->click();
    settle();
    EXPECT_EQ(imageOf(changes), side(changes, false));
    EXPECT_EQ(store().value(volume), louder);
    EXPECT_TRUE(shown().differences().empty());
    EXPECT_EQ(box().receivedFrames().size(), 0u);
    EXPECT_EQ(box().store(), boxBefore);
    shown().close();
    app.workflows().undo();
    settle();
    EXPECT_EQ(imageOf(changes), side(changes, true));
}

} // namespace
} // namespace kdsp::test
