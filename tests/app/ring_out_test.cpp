// Ringing out a microphone through the whole console: the finder's volume
// steps and cuts travel the real link to the demo box, and the sound input
// is a microphone in a room that hears the box's own microphone path (the
// signal chain as the box's store sets it) through planted resonances,
// offline and in virtual time.
#include "app/feedback/console_feedback_edits.h"
#include "app/feedback/ring_out_dialog.h"
#include "app/workflows/workflows.h"
#include "chain/feedback_room.h"
#include "demo_console.h"
#include "model/parameter_catalogue.h"
#include "tune/eq_slots.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace kdsp::test {
namespace {

using chain::Resonance;

constexpr double LoopGainDb = 4.0; // room and amplifier on top of the box
constexpr int UserVolume = 50;     // the demo box's microphone volume; its top is 72

// In phase with the loop's delay, so each howls once the volume lifts it
// over unity: about 57, 62 and 66.
const std::vector<Resonance> Planted = {{1125.0, 20.0}, {2250.0, 17.0}, {3562.5, 15.0}};

// The room's microphone, which can be made to fail after a number of takes
// as a device pulled out does.
class RoomSoundIo : public chain::FeedbackRoomSoundIo {
public:
    using FeedbackRoomSoundIo::FeedbackRoomSoundIo;

    int failAfterTakes = -1;
    int takes = 0;

    std::vector<measure::SoundDevice> inputs() override {
        return {{"usb-mic", "USB Microphone", false}, {"room-mic", "Microphone", true}};
    }
    std::unique_ptr<measure::SoundStream> record(const measure::SoundDevice& input, int rate,
                                                 std::string& error) override {
        return std::make_unique<Stream>(*this, FeedbackRoomSoundIo::record(input, rate, error));
    }

private:
    class Stream : public measure::SoundStream {
    public:
        Stream(RoomSoundIo& io, std::unique_ptr<measure::SoundStream> room)
            : io_(io), room_(std::move(room)) {}
        bool take(std::vector<float>& samples, std::string& error) override {
            if (io_.takes++ == io_.failAfterTakes) {
                error = "the sound input device 'Microphone' went away";
                return false;
            }
            return room_->take(samples, error);
        }

    private:
        RoomSoundIo& io_;
        std::unique_ptr<measure::SoundStream> room_;
    };
};

Tag TagOf(const char* name) {
    return Parameters().find(name)->tag;
}

std::vector<tune::BoxBand> Mic1Bands(const std::function<std::int32_t(Tag)>& value) {
    const tune::EqSlots eq = *tune::FindEq("mic1");
    std::vector<tune::BoxBand> bands;
    for (int number = 1; number <= eq.bandCount; ++number)
        bands.push_back(tune::ReadBand(eq, number, value));
    return bands;
}

double OctavesBetween(double a, double b) {
    return std::fabs(std::log2(a / b));
}

// The demo console linked to its box, the finder's parts around it, and a
// high shelf the user set on band 1 of microphone 1.
class RingOutTest : public ::testing::Test {
protected:
    explicit RingOutTest(const std::vector<Resonance>& resonances = Planted)
        : room([this]() -> const ParameterStore& { return demo.box().store(); }, resonances,
               LoopGainDb),
          sound(room),
          edits(demo.app.console(), demo.app.workflows(), demo.app.engine(), demo.app.window()) {}

    void SetUp() override {
        demo.app.show();
        ASSERT_TRUE(demo.time.runUntil([&] { return demo.app.engine().online(); }, 60000));
        const tune::BoxBand shelf{dsp::HighShelfBand, 250, 110, 16};
        std::vector<ParameterWrite> writes;
        for (const tune::SlotWrite& w : tune::BandWrites(*tune::FindEq("mic1"), 1, shelf))
            writes.push_back({w.tag, w.value});
        demo.app.workflows().commitStep(writes);
        ASSERT_TRUE(demo.time.runUntil([&] { return boxBands()[0] == shelf; }, 5000));
        usersBands = consoleBands();
        ASSERT_EQ(console(volume), UserVolume);
    }

    std::int32_t console(Tag tag) { return demo.app.console().model().store().value(tag); }
    std::vector<tune::BoxBand> consoleBands() {
        return Mic1Bands([&](Tag tag) { return console(tag); });
    }
    std::vector<tune::BoxBand> boxBands() {
        return Mic1Bands([&](Tag tag) { return demo.box().store().value(tag); });
    }

    RingOutChoice choice() {
        RingOutChoice c;
        c.mic = 1;
        c.input = sound.inputs()[1];
        c.topVolume = 72;
        c.maxBands = 6;
        return c;
    }

    // Ticks the run as its clock would, the link's time going on beside it.
    void runFor(RingOut& run, int ticks, const std::function<void()>& atTick = {}) {
        for (int t = 0; t < ticks && run.running(); ++t) {
            if (atTick)
                atTick();
            run.tick();
            demo.time.runUntil([] { return false; }, RingOut::TickMs);
        }
    }

    // Lets the paced writes reach the box.
    void settle() {
        demo.time.runUntil([] { return false; }, 2000);
    }

    DemoConsole demo;
    chain::FeedbackRoom room;
    RoomSoundIo sound;
    ConsoleFeedbackEdits edits;
    const Tag volume = TagOf("system.volume.mic");
    std::vector<tune::BoxBand> usersBands;
};

TEST_F(RingOutTest, CutsEveryPlantedHowlAndPutsTheVolumeBack) {
    RingOut run(edits, sound);
    Bilingual why;
    ASSERT_TRUE(run.start(choice(), why)) << why.english;
    int highest = UserVolume;
    runFor(run, 3000, [&] { highest = std::max(highest, console(volume)); });
    ASSERT_FALSE(run.running());
    EXPECT_TRUE(run.outcome().english.starts_with("Done")) << run.outcome().english;
    EXPECT_EQ(highest, 72) << "the ramp should reach the top";
    settle();
    EXPECT_EQ(console(volume), UserVolume);
    EXPECT_EQ(demo.box().store().value(volume), UserVolume);

    for (const Resonance& r : Planted) {
        EXPECT_TRUE(std::ranges::any_of(
            run.cuts(),
            [&](const tune::PlacedCut& c) { return OctavesBetween(c.hz, r.hz) <= 1.0 / 12.0; }))
            << r.hz << " Hz not found";
    }
    const std::vector<tune::BoxBand> after = consoleBands();
    EXPECT_EQ(after[0], usersBands[0]) << "the user's band was touched";
    EXPECT_EQ(boxBands(), after) << "the box holds the cuts the console shows";
    for (const tune::PlacedCut& c : run.cuts()) {
        EXPECT_TRUE(std::ranges::any_of(
            Planted, [&](const Resonance& r) { return OctavesBetween(c.hz, r.hz) <= 1.0 / 12.0; }))
            << "a cut at " << c.hz << " Hz where nothing howls";
        EXPECT_NE(c.band, 1);
        EXPECT_LT(tune::ValuesOf(after[static_cast<std::size_t>(c.band - 1)]).gainDb, 0.0);
    }

    // Each cut (or deepening) is one undo step of its own band, and the
    // volume is in none of them.
    std::vector<tune::BoxBand> bands = after;
    int undone = 0;
    while (bands != usersBands && undone < 20) {
        demo.app.workflows().undo();
        const std::vector<tune::BoxBand> now = consoleBands();
        std::size_t changed = 0;
        for (std::size_t b = 0; b < now.size(); ++b)
            changed += now[b] == bands[b] ? 0u : 1u;
        EXPECT_EQ(changed, 1u) << "undo " << undone + 1;
        EXPECT_EQ(console(volume), UserVolume);
        bands = now;
        ++undone;
    }
    EXPECT_EQ(bands, usersBands);
    EXPECT_GE(undone, static_cast<int>(run.cuts().size()));
}

class QuietRoomTest : public RingOutTest {
protected:
    QuietRoomTest() : RingOutTest({}) {}
};

TEST_F(QuietRoomTest, PlacesNoCutWhereNothingHowls) {
    RingOut run(edits, sound);
    Bilingual why;
    ASSERT_TRUE(run.start(choice(), why)) << why.english;
    runFor(run, 3000);
    EXPECT_TRUE(run.outcome().english.starts_with("Done")) << run.outcome().english;
    EXPECT_TRUE(run.cuts().empty());
    EXPECT_EQ(consoleBands(), usersBands);
    settle();
    EXPECT_EQ(demo.box().store().value(volume), UserVolume);
}

// However a run ends early, the volume goes back where the user had it and
// the user is told why.
TEST_F(RingOutTest, EveryEarlyEndPutsTheVolumeBack) {
    const struct {
        const char* what;
        std::function<void(RingOut&)> end;
        const char* says;
        bool boxBack; // whether the box can hear the volume go back
    } cases[] = {
        {"the user stops", [](RingOut& run) { run.stop(); }, "Stopped", true},
        {"the sound device goes away",
         [this](RingOut& run) {
             sound.failAfterTakes = sound.takes;
             run.tick();
         },
         "The sound input failed: the sound input device 'Microphone' went away", true},
        {"the link is lost",
         [this](RingOut& run) {
             demo.box().faults().setSilent(true);
             demo.time.runUntil([&] { return !demo.app.engine().online(); }, 20000);
             run.tick();
         },
         "The link to the box was lost", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RingOut run(edits, sound);
        Bilingual why;
        ASSERT_TRUE(run.start(choice(), why)) << why.english;
        runFor(run, 30); // six steps up, below the first howl
        ASSERT_TRUE(run.running());
        ASSERT_GT(console(volume), UserVolume);
        c.end(run);
        EXPECT_FALSE(run.running());
        EXPECT_TRUE(run.outcome().english.starts_with(c.says)) << run.outcome().english;
        EXPECT_NE(run.outcome().english.find("back at 50"), std::string::npos);
        EXPECT_EQ(console(volume), UserVolume);
        if (c.boxBack) {
            settle();
            EXPECT_EQ(demo.box().store().value(volume), UserVolume);
        }
        // Nothing moves after the end.
        runFor(run, 10);
        EXPECT_EQ(console(volume), UserVolume);
    }
}

TEST_F(RingOutTest, RefusesToStartWhereItCannotWork) {
    RingOutChoice low = choice();
    low.topVolume = UserVolume;
    RingOut run(edits, sound);
    Bilingual why;
    EXPECT_FALSE(run.start(low, why));
    EXPECT_NE(why.english.find("above the microphone volume now, 50"), std::string::npos);
    demo.box().faults().setSilent(true);
    ASSERT_TRUE(demo.time.runUntil([&] { return !demo.app.engine().online(); }, 20000));
    EXPECT_FALSE(run.start(choice(), why));
    EXPECT_TRUE(why.english.starts_with("Link to the box first")) << why.english;
    EXPECT_EQ(console(volume), UserVolume);
}

// The dialog: Start from the choices made, the cuts listed as they come,
// Esc stops a run and leaves the dialog open, a second Esc closes it.
TEST_F(RingOutTest, TheDialogStartsListsAndStopsOnEscape) {
    RingOutDialog dialog(&demo.app.window(), edits, sound, 0);
    dialog.setLanguage(Language::English);
    dialog.open();
    auto* input = dialog.findChild<QComboBox*>("RingOutInput");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->currentText(), "Microphone") << "the default input first";
    EXPECT_EQ(dialog.findChild<QSpinBox*>("RingOutTop")->value(), 72) << "the box's top volume";
    dialog.findChild<QPushButton*>("RingOutStart")->click();
    ASSERT_TRUE(dialog.run().running());
    for (int t = 0; t < 3000 && dialog.run().cuts().empty(); ++t) {
        dialog.tick();
        demo.time.runUntil([] { return false; }, RingOut::TickMs);
    }
    auto* cuts = dialog.findChild<QListWidget*>("RingOutCuts");
    ASSERT_EQ(cuts->count(), 1);
    EXPECT_TRUE(cuts->item(0)->text().startsWith("Band 2: 11"))
        << cuts->item(0)->text().toStdString();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.run().running());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.findChild<QLabel*>("RingOutStatus")->text().startsWith("Stopped"));
    EXPECT_EQ(console(volume), UserVolume);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace kdsp::test
