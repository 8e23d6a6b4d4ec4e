// The measurement panel on the system's sound devices, through the private
// sound server: its "Room" sink is heard by its "Microphone" input, while
// its other input hears only the other sink.
#include "app/measure/measure_panel.h"
#include "app/measure/measure_panel_view.h"
#include "audio/qt/qt_sound_io.h"
#include "measure/log_grid.h"
#include "tests/app/graph/graph_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>

namespace kdsp::test {
namespace {

class MeasureOnSoundServer : public GraphTest {
protected:
    void SetUp() override {
        // Never a sweep on a user's own speakers.
        if (qEnvironmentVariable("KDSP_SOUND_SERVER") != QLatin1String("private"))
            GTEST_SKIP() << "needs the private sound server: run under scripts/with-sound-server "
                            "(scripts/test does)";
        GraphTest::SetUp();
        panel = std::make_unique<MeasurePanel>(MeasurePanel::Parts{
            window.controls().graph.frame, &graph->overlays(), &console.graphHost(), &store(),
            &sound, [](const Bilingual&) { return true; }, [](bool) { return QString(); }});
        panel->setLanguage(Language::English);
        panel->setOpen(true);
        view().sweep_->setValue(1.0);
    }
    void TearDown() override {
        panel.reset();
        GraphTest::TearDown();
    }

    MeasurePanel::View& view() { return *static_cast<MeasurePanel::View*>(panel->widget()); }
    // Chooses the devices whose id or description names them, as kdsp
    // measure --out and --in would.
    void choose(const char* outputName, const char* inputName) {
        std::string error;
        const auto out = measure::ChooseDevice(view().outputs_, outputName, "output", error);
        const auto in = measure::ChooseDevice(view().inputs_, inputName, "input", error);
        ASSERT_TRUE(out && in) << error;
        view().output_->setCurrentIndex(view().output_->findData(QString::fromStdString(out->id)));
        view().input_->setCurrentIndex(view().input_->findData(QString::fromStdString(in->id)));
    }

    audio::QtSoundIo sound;
    std::unique_ptr<MeasurePanel> panel;
};

TEST_F(MeasureOnSoundServer, ALoopThroughTheRoomIsMeasuredFlat) {
    choose("Room", "Microphone");
    view().start_->click();
    const Measurement* measured = panel->current();
    ASSERT_NE(measured, nullptr) << view().status_->text().toStdString();
    for (const double hz : {30.0, 100.0, 1000.0, 10000.0, 16000.0})
        EXPECT_NEAR(measure::LevelAt(measured->response, hz), 0.0, 0.1) << hz << " Hz";
    EXPECT_NE(graph->overlays().find(QStringLiteral("measure/0")), nullptr);
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(MeasureOnSoundServer, AnInputThatHearsNothingAddsNothing) {
    choose("Room", "kdsp_input");
    view().start_->click();
    EXPECT_EQ(panel->current(), nullptr);
    EXPECT_TRUE(view().status_->text().contains("the input heard nothing"))
        << view().status_->text().toStdString();
    EXPECT_TRUE(graph->overlays().curves().empty());
    EXPECT_TRUE(sink.sent.empty());
}

// A sink removed from the sound server mid-sweep ends the run with the
// device's name; what was heard so far is no measurement.
TEST_F(MeasureOnSoundServer, AnOutputRemovedMidSweepEndsTheRunWithTheReason) {
    QProcess load;
    load.start("pactl", {"load-module", "module-null-sink", "sink_name=kdsp_vanishing",
                         "rate=48000", "sink_properties=device.description=Vanishing"});
    ASSERT_TRUE(load.waitForFinished(10000));
    const QString module = QString::fromLatin1(load.readAllStandardOutput().trimmed());
    ASSERT_FALSE(module.isEmpty());
    // The sound server tells Qt of the new sink in its own time: the panel,
    // closed and opened, lists the devices again until it is there.
    ASSERT_TRUE(pumpUntil(
        [&] {
            view().toggle_->click();
            view().toggle_->click();
            std::string error;
            return measure::ChooseDevice(view().outputs_, "Vanishing", "output", error).has_value();
        },
        10000));
    choose("Vanishing", "Microphone");
    bool removed = false;
    QObject::connect(view().progress_, &QProgressBar::valueChanged, [&](int percent) {
        if (percent >= 20 && !removed)
            removed = QProcess::execute("pactl", {"unload-module", module}) == 0;
    });
    view().start_->click();
    EXPECT_TRUE(removed);
    EXPECT_EQ(panel->current(), nullptr);
    EXPECT_TRUE(view().status_->text().contains("the sound output device 'Vanishing'"))
        << view().status_->text().toStdString();
    EXPECT_TRUE(graph->overlays().curves().empty());
    EXPECT_TRUE(view().start_->isEnabled());
    EXPECT_TRUE(sink.sent.empty());
}

// Closing the console or a signal to it quits every event loop at once, the
// sweep's among them: what was heard so far is no measurement.
TEST_F(MeasureOnSoundServer, QuittingMidSweepAddsNothing) {
    choose("Room", "Microphone");
    view().averages_->setValue(1);
    QObject::connect(view().progress_, &QProgressBar::valueChanged, [](int percent) {
        if (percent >= 20)
            QCoreApplication::exit(0);
    });
    view().start_->click();
    EXPECT_EQ(panel->current(), nullptr);
    EXPECT_FALSE(view().status_->text().startsWith("Done")) << view().status_->text().toStdString();
    EXPECT_TRUE(graph->overlays().curves().empty());
    EXPECT_TRUE(sink.sent.empty());
}

} // namespace
} // namespace kdsp::test
