// Stored values reach the controls without running the user's handlers:
// a refresh and a value reported by the box move bars, buttons, type boxes
// and edits with their signals blocked and send nothing, while the same
// control worked by the user commits its value.
#include "console_fixture.h"
#include "every_tab.h"
#include "model/value_scales.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

namespace kdsp::test {
namespace {

// Counts every signal a user's handler hangs on, on every control of the
// window.
class HandlerSignals {
public:
    explicit HandlerSignals(MainWindow& window) {
        for (auto* bar : window.findChildren<TrackBar*>())
            watch(bar, &TrackBar::positionChanged);
        for (auto* box : window.findChildren<ComboBox*>())
            watch(box, &ComboBox::userChanged);
        for (auto* button : window.findChildren<QAbstractButton*>())
            watch(button, &QAbstractButton::clicked);
        for (auto* label : window.findChildren<StyledLabel*>())
            watch(label, &StyledLabel::clicked);
        for (auto* edit : window.findChildren<Edit*>())
            watch(edit, &Edit::clicked);
    }
    qsizetype count() const {
        qsizetype total = 0;
        for (const auto& spy : spies_)
            total += spy->count();
        return total;
    }

private:
    template <class T, class Signal> void watch(T* sender, Signal signal) {
        spies_.push_back(std::make_unique<QSignalSpy>(sender, signal));
    }
    std::vector<std::unique_ptr<QSignalSpy>> spies_;
};

class StoredValuesTest : public ConsoleTest {
protected:
    void choose(const char* name, int index) {
        auto* list = get<ComboBox>(name);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
};

TEST_F(StoredValuesTest, ApplyingAValueRunsNoHandlerWhileTheUserCommits) {
    ChooseEveryTab(window);
    struct Case {
        const char* kind;
        int page, slot, stored;
        std::function<bool()> shown;
        std::function<void()> work; // the user works the same control
        int committed;
    } cases[] = {
        {"bar with read-out", PageMusic, 5, 204,
         [&] { return get<StatusPane>("music.hpf.freq.readout")->text() == "1000Hz"; },
         [&] { get<TrackBar>("music.hpf.freq")->setValue(205); }, 205},
        {"volume bar", PageVolume, 4, 60,
         [&] {
             return get<StatusPane>("system.volume.max.music.readout")->text() == "60" &&
                    get<StyledLabel>("musicVolumeValue")->text() == "60";
         },
         [&] { get<TrackBar>("system.volume.max.music")->setValue(70); }, 70},
        {"mute button", PageMain, 11, 1,
         [&] { return get<BitmapButton>("output.mute")->look() == BitmapButton::Look::Down; },
         [&] { get<BitmapButton>("output.mute")->click(); }, 0},
        {"phase button", PageRec, 1, 1,
         [&] { return get<BitmapButton>("record.mix.music.phase")->state() == 1; },
         [&] { get<BitmapButton>("record.mix.music.phase")->click(); }, 0},
        {"type box with letters", PageMusic, 10, 3,
         [&] { return get<StyledLabel>("music.eq.1.type.high_shelf")->highlighted(); },
         [&] { choose("music.eq.1.type", 1); }, 1},
        {"type box with triggers", PageDeq, 1, 2,
         [&] {
             return get<BitmapButton>("deq.1.trigger.above")->look() == BitmapButton::Look::Down;
         },
         [&] { get<BitmapButton>("deq.1.trigger.below")->click(); }, 1},
        {"edit with its gain bar", PageMusic, 12, 130,
         [&] {
             return get<Edit>("music.eq.1.gain")->text() == "2.0dB" &&
                    get<TrackBar>("music.eq.1.gain.bar")->position() == 130;
         },
         [&] { get<TrackBar>("music.eq.1.gain.bar")->setValue(131); }, 131},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Edit* active = console.activeEdit();
        const TagValue lastEdit = console.lastEdit();
        const Tag tag = makeTag(c.page, c.slot);
        store().setValue(tag, c.stored);
        {
            const HandlerSignals handlers(window);
            console.refreshView(ResetAllPages);
            console.showStoredValue(tag, c.stored);
            EXPECT_EQ(handlers.count(), 0);
        }
        EXPECT_TRUE(c.shown());
        EXPECT_TRUE(sink.sent.empty());
        EXPECT_EQ(console.activeEdit(), active);
        EXPECT_EQ(console.lastEdit(), lastEdit);

        c.work();
        EXPECT_TRUE(sink.contains(tag, c.committed));
        sink.sent.clear();
    }
}

// A click on an edit is the user's, but sends nothing: the text typed into
// it becomes canonical and is stored, ready for the next commit.
TEST_F(StoredValuesTest, ClickingAnEditStoresItsCanonicalTextUnsent) {
    auto* gain = get<Edit>("music.eq.1.gain");
    gain->setText("3");
    QTest::mouseClick(gain, Qt::LeftButton);
    EXPECT_EQ(gain->text(), "3.0dB");
    EXPECT_EQ(store().value(PageMusic, 12), 135);
    EXPECT_EQ(get<TrackBar>("music.eq.1.gain.bar")->position(), 135);
    EXPECT_EQ(console.activeEdit(), gain);
    EXPECT_EQ(console.lastEdit(), (TagValue{makeTag(PageMusic, 12), 135}));
    EXPECT_TRUE(sink.sent.empty());
}

} // namespace
} // namespace kdsp::test
