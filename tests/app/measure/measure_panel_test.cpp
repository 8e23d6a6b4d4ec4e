// The measurement mode of the graph area: sweeps through a fake sound
// device, every way the sound can fail, the curves on the graph, and that
// nothing of it ever reaches the box.
#include "app/measure/measure_panel.h"
#include "app/measure/measure_panel_view.h"
#include "app/measure/measure_texts.h"
#include "app/qt_text.h"
#include "measure/log_grid.h"
#include "model/parameter_catalogue.h"
#include "model/value_text.h"
#include "tests/app/graph/graph_fixture.h"
#include "tests/app/measure/fake_sound_io.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace kdsp::test {
namespace {

namespace texts = measure_texts;

// Puts a measurement panel over the graph fixture with a fake sound device whose room returns the
// signal at 0.3 gain. The warning callback counts in warnings and answers with agree, and the file
// callback always returns file, so a test sets file before clicking save or load.
class MeasurePanelTest : public GraphTest {
public:
    // The panel's widget is cast to its View to reach the buttons, boxes and list directly.
    MeasurePanel::View& view() { return *static_cast<MeasurePanel::View*>(panel->widget()); }

protected:
    void SetUp() override {
        GraphTest::SetUp();
        sound.room = PlainRoom(0.3f);
        // Parts are the graph frame, its overlays, the graph host, the store, the fake sound
        // device and the two callbacks; the file callback ignores its flag.
        panel = std::make_unique<MeasurePanel>(
            MeasurePanel::Parts{window.controls().graph.frame, &graph->overlays(),
                                &console.graphHost(), &store(), &sound,
                                [this](const Bilingual&) {
                                    ++warnings;
                                    return agree;
                                },
                                [this](bool) { return file; }});
        panel->setLanguage(Language::English);
        // Opens measurement mode and sets the sweep box to 0.5 before any test clicks start.
        view().toggle_->click();
        view().sweep_->setValue(0.5);
        settle();
    }
    void TearDown() override {
        // The panel is dropped before the fixture's teardown, so it goes while the graph and
        // console it was given still exist.
        panel.reset();
        GraphTest::TearDown();
    }

    QString status() { return view().status_->text(); }
    void measure() {
        view().start_->click();
        settle();
    }
    std::vector<QString> curveNames() {
        std::vector<QString> names;
        for (const auto& named : graph->overlays().curves())
            names.push_back(named.name);
        return names;
    }
    const OverlayCurve& curve(const char* name) {
        // A missing curve records a failure and yields a static empty curve, so callers can read
        // it without a null check.
        const OverlayCurve* c = graph->overlays().find(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        static const OverlayCurve none;
        return c ? *c : none;
    }
    static double LevelAt(const OverlayCurve& c, double hz) {
        // Returns the level at the start of the segment holding hz, without interpolation; a
        // frequency outside the curve, or a curve under two points, gives NaN, which fails any
        // EXPECT_NEAR.
        for (std::size_t i = 0; i + 1 < c.hz.size(); ++i)
            if (c.hz[i] <= hz && c.hz[i + 1] > hz)
                return c.db[i];
        return NAN;
    }
    // Sets a catalogue value to the step whose text reads nearest `number`.
    void setNumber(const std::string& name, double number) {
        const Parameter* p = Parameters().find(name);
        ASSERT_NE(p, nullptr) << name;
        int best = p->lower;
        // Every step from lower to upper is formatted and read back; text that reads as no number
        // counts as 1e9 and so loses. Strict less keeps the lower step on a tie: steps reading
        // 990, 1000 and 1010 asked for 1000 give the middle one.
        for (int v = p->lower; v <= p->upper; ++v) {
            const double at = NumberOfText(p->kind, FormatParameter(*p, v)).value_or(1e9);
            const double was = NumberOfText(p->kind, FormatParameter(*p, best)).value_or(1e9);
            if (std::abs(at - number) < std::abs(was - number))
                best = v;
        }
        store().setValue(p->tag, best);
    }
    // A 6 dB peak at 1 kHz on the Main left EQ, in either output mode.
    void boostMainLeft() {
        // Both sing and disco bands get the boost, so it is present whichever output mode is
        // current.
        for (const char* mode : {"sing", "disco"}) {
            const std::string band = std::string("main.") + mode + ".left.eq.1.";
            store().setValue(Parameters().find(band + "type")->tag, dsp::PeakingBand);
            setNumber(band + "freq", 1000.0);
            setNumber(band + "gain", 6.0);
        }
        // The store was written directly, so the current page is refreshed for the graph to pick
        // up the new band.
        console.refreshView(console.graphHost().currentView().page);
        settle();
    }

    FakeSoundIo sound;
    std::unique_ptr<MeasurePanel> panel;
    int warnings = 0;
    bool agree = true;
    QString file;
};

TEST_F(MeasurePanelTest, SweepThroughTheRoomAddsANamedCurveOnTheGraph) {
    measure();
    ASSERT_NE(panel->current(), nullptr) << status().toStdString();
    EXPECT_EQ(panel->current()->name, "Measurement 1");
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(status().startsWith(QtText(texts::Done.english))) << status().toStdString();
    // A plain room of 0.3 is flat at -10.5 dB; drawn, it sits on 0 dB.
    EXPECT_NEAR(LevelAt(curve("measure/0"), 1000.0), 0.0, 0.2);
    // The stored response keeps the true level, 20 times log10 of 0.3, about -10.46 dB, while the
    // drawn curve is shifted to 0.
    EXPECT_NEAR(measure::LevelAt(panel->current()->response, 1000.0), 20 * std::log10(0.3), 0.2);
    EXPECT_FALSE(view().progress_->isVisible());

    measure();
    // The second sweep adds Measurement 2 and a second curve with no new warning.
    EXPECT_EQ(warnings, 1) << "the warning comes before the first sweep only";
    EXPECT_EQ(panel->current()->name, "Measurement 2");
    EXPECT_EQ(graph->overlays().curves().size(), 2u);
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(MeasurePanelTest, DecliningTheWarningPlaysNothing) {
    // With the warning declined the room is never called and no measurement appears.
    agree = false;
    measure();
    EXPECT_EQ(sound.runs, 0);
    EXPECT_EQ(panel->current(), nullptr);
}

// Each way the sound can fail ends with a message, no curve and nothing
// sent to the box.
TEST_F(MeasurePanelTest, EverySoundFailureEndsWithAMessageAndNothingWritten) {
    struct Case {
        const char* name;
        std::function<void(FakeSoundIo&, MeasurePanelTest&)> arrange;
        const char* message; // in the status line
    };
    // Builds an arrange step whose room reports progress 0.3 and then fails with reason, so the
    // status line must repeat that reason.
    const auto failing = [](std::string reason) {
        return [reason](FakeSoundIo& s, MeasurePanelTest&) {
            s.room = [reason](std::span<const float>, std::size_t,
                              const measure::SoundIo::Progress& progress,
                              std::string& error) -> std::optional<std::vector<float>> {
                progress(0.3);
                error = reason;
                return std::nullopt;
            };
        };
    };
    const Case cases[] = {
        {"no output device", [](FakeSoundIo& s, MeasurePanelTest&) { s.outputList.clear(); },
         "There is no output device"},
        {"no input device", [](FakeSoundIo& s, MeasurePanelTest&) { s.inputList.clear(); },
         "There is no input device"},
        {"silence", [](FakeSoundIo& s, MeasurePanelTest&) { s.room = PlainRoom(0.0f); },
         "the input heard nothing"},
        {"clipping", [](FakeSoundIo& s, MeasurePanelTest&) { s.room = PlainRoom(8.0f); },
         "the input clipped"},
        {"device gone mid-sweep", failing("the sound input device 'Microphone' went away"),
         "the sound input device 'Microphone' went away"},
        {"rate other than 48 kHz",
         failing("the sound output device 'Speaker' does not run at 48000 Hz (it runs at "
                 "44100 Hz); measuring needs 48000 Hz"),
         "does not run at 48000 Hz (it runs at 44100 Hz)"},
        {"Esc mid-sweep",
         [](FakeSoundIo& s, MeasurePanelTest& test) {
             // Esc is pressed on the level widget while a sweep is running; the progress call
             // after it must return false to stop the sweep.
             s.room = [&test](std::span<const float>, std::size_t,
                              const measure::SoundIo::Progress& progress,
                              std::string& error) -> std::optional<std::vector<float>> {
                 EXPECT_TRUE(progress(0.2));
                 EXPECT_TRUE(test.view().progress_->isVisible());
                 QTest::keyClick(test.view().level_, Qt::Key_Escape);
                 if (!progress(0.4)) {
                     error = "stopped";
                     return std::nullopt;
                 }
                 ADD_FAILURE() << "Esc did not stop the sweep";
                 return std::vector<float>(10, 0.0f);
             };
         },
         "Measurement stopped"},
        {"panel closed mid-sweep and opened again",
         [](FakeSoundIo& s, MeasurePanelTest& test) {
             s.room = [&test](std::span<const float>, std::size_t,
                              const measure::SoundIo::Progress& progress,
                              std::string& error) -> std::optional<std::vector<float>> {
                 EXPECT_TRUE(progress(0.2));
                 test.view().toggle_->click();
                 const bool goesOn = progress(0.4);
                 test.view().toggle_->click();
                 // Closing the panel must stop the sweep either at once, at the progress call
                 // while it is closed, or at the call after it is opened again.
                 if (!goesOn && !progress(0.6)) {
                     error = "stopped";
                     return std::nullopt;
                 }
                 ADD_FAILURE() << "closing the panel did not stop the sweep";
                 return std::vector<float>(10, 0.0f);
             };
         },
         "Measurement stopped"},
    };
    for (const Case& c : cases) {
        // Resets device lists, room and run count to defaults so one case's arrangement never
        // carries into the next.
        sound = FakeSoundIo();
        c.arrange(sound, *this);
        view().toggle_->click(); // closed and opened: the devices listed again
        view().toggle_->click();
        measure();
        // Each case then must leave no current measurement, no curve, the progress bar hidden,
        // start enabled and nothing sent.
        EXPECT_TRUE(status().contains(QString::fromLatin1(c.message)))
            << c.name << ": " << status().toStdString();
        EXPECT_EQ(panel->current(), nullptr) << c.name;
        EXPECT_TRUE(curveNames().empty()) << c.name;
        EXPECT_FALSE(view().progress_->isVisible()) << c.name;
        EXPECT_TRUE(view().start_->isEnabled()) << c.name;
        EXPECT_TRUE(sink.sent.empty()) << c.name;
    }
}

TEST_F(MeasurePanelTest, LevelMeterSaysTooQuietOrClippingBeforeMeasuring) {
    struct Case {
        float gain;
        const Bilingual& verdict;
    };
    const Case cases[] = {
        {0.0005f, texts::LevelQuiet},
        {0.5f, texts::LevelGood},
        {50.0f, texts::LevelClipping},
    };
    for (const Case& c : cases) {
        sound.room = PlainRoom(c.gain);
        view().check_->click();
        settle();
        EXPECT_EQ(status(), QtText(c.verdict.english)) << c.gain;
    }
    // Read after the loop, so this is the meter left by the clipping case.
    EXPECT_EQ(view().meter_->value(), 0) << "clipping fills the meter";
    // The level check asks for the same warning once, and the later checks do not ask again.
    EXPECT_EQ(warnings, 1) << "the level check warns as the first sweep would";
    EXPECT_EQ(panel->current(), nullptr);
}

TEST_F(MeasurePanelTest, PredictedAndTrueResponseFollowTheOutputsEq) {
    measure();
    ASSERT_NE(panel->current(), nullptr);
    view().predicted_->setChecked(true);
    view().trueResponse_->setChecked(true);
    settle();
    // With the EQ untouched, the prediction and the true response sit on 0 dB at 1 kHz.
    EXPECT_NEAR(LevelAt(curve("measure/0/predicted"), 1000.0), 0.0, 0.2);
    EXPECT_NEAR(LevelAt(curve("measure/true"), 1000.0), 0.0, 0.05);

    boostMainLeft();
    // The prediction adds the 6 dB boost on top of what was measured.
    EXPECT_NEAR(LevelAt(curve("measure/0/predicted"), 1000.0) - LevelAt(curve("measure/0"), 1000.0),
                6.0, 0.3);
    EXPECT_NEAR(LevelAt(curve("measure/true"), 1000.0), 6.0, 0.3);
    EXPECT_TRUE(curve("measure/true").dashed);

    // Measured with the boost in place, the boost is in what was heard: it
    // is not added a second time.
    measure();
    settle();
    // The sweep made after the boost already contains it, so its prediction matches the measured
    // curve.
    EXPECT_NEAR(LevelAt(curve("measure/1/predicted"), 1000.0) - LevelAt(curve("measure/1"), 1000.0),
                0.0, 0.3);

    view().toggle_->click();
    settle();
    // Closing the panel removes every measurement curve and keeps only the true response.
    EXPECT_EQ(curveNames(), std::vector<QString>{"measure/true"})
        << "closing the panel keeps only the true response";
}

TEST_F(MeasurePanelTest, MeasurementsAreRenamedHiddenSavedAndLoadedAsText) {
    QTemporaryDir dir;
    measure();
    ASSERT_NE(panel->current(), nullptr);
    view().name_->setText("Left seat");
    // setText does not emit editingFinished in Qt, so it is emitted here to commit the new name.
    emit view().name_->editingFinished();
    EXPECT_EQ(panel->current()->name, "Left seat");
    EXPECT_EQ(view().list_->currentText(), "Left seat");

    // Hiding the only measurement leaves no curve on the graph.
    view().shown_->setChecked(false);
    settle();
    EXPECT_TRUE(curveNames().empty());

    file = dir.filePath("left seat.txt");
    view().save_->click();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved text starts with a line of an asterisk and the measurement's name.
    EXPECT_TRUE(saved.readLine().startsWith("* Left seat"));

    view().load_->click();
    settle();
    ASSERT_EQ(view().list_->count(), 2);
    // The loaded measurement takes its name from the file name, with the same points as the first;
    // only it is drawn, since the first stays hidden.
    EXPECT_EQ(panel->current()->name, "left seat");
    EXPECT_EQ(view().measurements_[1].response.db, view().measurements_[0].response.db);
    EXPECT_EQ(view().measurements_[1].response.hz, view().measurements_[0].response.hz);
    EXPECT_EQ(curveNames(), std::vector<QString>{"measure/1"});

    // A file that holds no response adds nothing and says why.
    file = dir.filePath("notes.txt");
    QFile notes(file);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("1000 loud\n");
    notes.close();
    view().load_->click();
    EXPECT_EQ(view().list_->count(), 2);
    EXPECT_TRUE(status().contains("line 1")) << status().toStdString();

    // Remove drops the current, loaded measurement and the renamed one becomes current again.
    view().remove_->click();
    settle();
    EXPECT_EQ(view().list_->count(), 1);
    EXPECT_EQ(panel->current()->name, "Left seat");
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(MeasurePanelTest, FitEqGetsTheChosenMeasurementAndOutput) {
    // Fit needs both a fit action and a measurement before it is enabled.
    EXPECT_FALSE(view().fit_->isEnabled());
    std::vector<FitRequest> asked;
    panel->setFitAction([&](const FitRequest& request) { asked.push_back(request); });
    EXPECT_FALSE(view().fit_->isEnabled()) << "nothing measured yet";
    measure();
    view().eqOutput_->setCurrentText("sub");
    view().fit_->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].measurement.name, "Measurement 1");
    // The request carries the output chosen in the eqOutput box and a copy of the current
    // measurement's response.
    EXPECT_EQ(asked[0].output, "sub");
    EXPECT_EQ(asked[0].measurement.response.db, panel->current()->response.db);
}

TEST_F(MeasurePanelTest, CaptionsFollowTheLanguage) {
    // Switching to Chinese and back re-labels the buttons each way.
    panel->setLanguage(Language::Chinese);
    EXPECT_EQ(view().toggle_->text(), QtText(texts::Mode.chinese));
    EXPECT_EQ(view().start_->text(), QtText(texts::Start.chinese));
    panel->setLanguage(Language::English);
    EXPECT_EQ(view().start_->text(), QtText(texts::Start.english));
}

} // namespace
} // namespace kdsp::test
