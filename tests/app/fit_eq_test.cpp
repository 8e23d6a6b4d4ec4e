// Fit EQ on the whole console against its demo box: the proposal is shown
// on the graph before anything is sent, Apply is one undo step sent as
// paced writes, Cancel leaves everything as it was, only bypassed bands
// keep the user's bands, and off line the image alone changes.
#include "app/console/console.h"
#include "app/console_app.h"
#include "app/desktop/desktop_menu.h"
#include "app/graph/graph_controller.h"
#include "app/measure/measure_panel.h"
#include "app/tune/fit_dialog.h"
#include "app/tune/fit_eq_flow.h"
#include "app/window/main_window.h"
#include "app/workflows/workflows.h"
#include "demo_console.h"
#include "measure/response_text.h"
#include "model/parameter_catalogue.h"
#include "tune/eq_slots.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <sstream>

namespace kdsp::test {
namespace {

using Frames = std::vector<std::string>;

const QString Room = QStringLiteral(KDSP_SOURCE_DIR "/sim/rooms/small_ktv_room.txt");

measure::FrequencyResponse room() {
    std::ifstream in(Room.toStdString());
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto response = measure::ParseResponseText(text.str(), error);
    EXPECT_TRUE(response) << error;
    return response.value_or(measure::FrequencyResponse{});
}

// Every slot of the bands of Main left (sing).
std::vector<Tag> mainLeftBandTags() {
    std::vector<Tag> tags;
    for (const Parameter& p : Parameters().all())
        if (p.name.starts_with("main.sing.left.eq."))
            tags.push_back(p.tag);
    return tags;
}

class FitEqTest : public ::testing::Test {
protected:
    void link() {
        app.show();
        ASSERT_TRUE(demo.time.runUntil([&] { return app.engine().online(); }, 60000)) << "no link";
        settle();
        box().clearReceivedFrames();
    }
    BoxSimulator& box() { return demo.box(); }
    FitEqFlow& flow() { return app.fitEq(); }
    FitDialog& dialog() { return flow().dialog(); }
    const ParameterStore& store() { return app.console().model().store(); }
    void settle() {
        demo.time.runUntil([] { return false; }, 200);
    }
    // Waits for the fit under way to be shown.
    void waitForFit() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !flow().fitting(); }, 120000));
        settle();
    }
    void openRoom() {
        flow().open(room(), QStringLiteral("small_ktv_room.txt"));
        waitForFit();
    }
    void choose(const char* combo, int index) {
        auto* box = dialog().findChild<QComboBox*>(QString::fromLatin1(combo));
        ASSERT_NE(box, nullptr) << combo;
        box->setCurrentIndex(index);
        waitForFit();
    }
    void press(const char* button) {
        auto* b = dialog().findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
        settle();
    }
    // The parameter writes the box received since the last call.
    Frames writes() {
        settle();
        Frames frames;
        for (const std::string& frame : Describe(box().receivedFrames()))
            if (frame.starts_with("write "))
                frames.push_back(frame);
        box().clearReceivedFrames();
        return frames;
    }
    std::map<Tag, std::int32_t> valuesOf(const std::vector<Tag>& tags) {
        std::map<Tag, std::int32_t> values;
        for (Tag tag : tags)
            values[tag] = store().value(tag);
        return values;
    }
    // Whether the box comes to hold `values`, as paced writes reach it.
    bool boxHolds(const std::map<Tag, std::int32_t>& values) {
        return demo.time.runUntil(
            [&] {
                for (const auto& [tag, value] : values)
                    if (box().store().value(tag) != value)
                        return false;
                return true;
            },
            60000);
    }
    bool curvesShown() {
        GraphOverlays& overlays = app.graph().overlays();
        return overlays.find(FitEqFlow::PredictedCurve) != nullptr &&
               overlays.find(FitEqFlow::TargetCurve) != nullptr;
    }
    // Sets band `band` of Main left as a user would, one undo step.
    void setBand(int band, tune::BoxBand value) {
        std::vector<ParameterWrite> writes;
        for (const tune::SlotWrite& w : tune::BandWrites(*tune::FindEq("main.left"), band, value))
            writes.push_back({w.tag, w.value});
        ASSERT_TRUE(app.workflows().commitAsOneStep(writes));
        settle();
    }

    DemoConsole demo;
    ConsoleApp& app = demo.app;
};

TEST_F(FitEqTest, ShowsTheProposalOnTheGraphBeforeSendingAnything) {
    link();
    const auto before = valuesOf(mainLeftBandTags());
    openRoom();
    choose("FitBands", 1); // all bands
    ASSERT_TRUE(flow().plan());
    EXPECT_TRUE(dialog().applyButton()->isEnabled()) << dialog().statusText().toStdString();
    EXPECT_GT(dialog().bandTable()->rowCount(), 0);
    EXPECT_TRUE(curvesShown());
    EXPECT_EQ(writes(), Frames{});
    EXPECT_EQ(valuesOf(mainLeftBandTags()), before);
}

TEST_F(FitEqTest, ApplyIsOneUndoStepAndUndoRestoresEveryBand) {
    link();
    const std::vector<Tag> tags = mainLeftBandTags();
    const auto before = valuesOf(tags);
    openRoom();
    choose("FitBands", 1);
    ASSERT_TRUE(flow().plan());
    std::map<Tag, std::int32_t> expected = before;
    for (const tune::SlotWrite& w : flow().plan()->writes)
        expected[w.tag] = w.value;

    press("FitApply");
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_FALSE(curvesShown());
    EXPECT_EQ(valuesOf(tags), expected);
    EXPECT_NE(valuesOf(tags), before);
    EXPECT_TRUE(boxHolds(expected)) << "sent as paced writes";

    app.workflows().undo();
    settle();
    EXPECT_EQ(valuesOf(tags), before) << "one undo takes every band back";
    EXPECT_FALSE(app.workflows().history().canUndo()) << "the fit was one step";
    EXPECT_TRUE(boxHolds(before));
    app.workflows().redo();
    settle();
    EXPECT_EQ(valuesOf(tags), expected);
}

TEST_F(FitEqTest, CancelLeavesEverythingAsItWas) {
    link();
    const auto before = valuesOf(mainLeftBandTags());
    openRoom();
    choose("FitBands", 1);
    ASSERT_TRUE(flow().plan());
    press("FitCancel");
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_FALSE(curvesShown());
    EXPECT_EQ(writes(), Frames{});
    EXPECT_EQ(valuesOf(mainLeftBandTags()), before);
    EXPECT_FALSE(app.workflows().history().canUndo());

    // Cancelled while the fit runs: its result, when it comes, is dropped.
    flow().open(room(), QStringLiteral("small_ktv_room.txt"));
    ASSERT_TRUE(flow().fitting());
    press("FitCancel");
    waitForFit();
    EXPECT_FALSE(curvesShown());
    EXPECT_FALSE(flow().plan());
}

TEST_F(FitEqTest, OnlyBypassedBandsKeepTheBandsTheUserSet) {
    link();
    const tune::EqSlots eq = *tune::FindEq("main.left");
    // The user keeps bands 2 and 4 and frees the rest.
    for (int band = 1; band <= eq.bandCount; ++band)
        setBand(band, band == 2 || band == 4 ? tune::BoxBand{dsp::PeakingBand, 120, 110, 20}
                                             : tune::BoxBand{});
    openRoom();
    ASSERT_TRUE(flow().plan());
    const auto isUsers = [&](Tag tag) {
        const int band = Parameters().find(tag)->band;
        return band == 2 || band == 4;
    };
    for (const tune::SlotWrite& w : flow().plan()->writes)
        EXPECT_FALSE(isUsers(w.tag)) << Parameters().find(w.tag)->name;

    // A band set after the fit is not overwritten by Apply: it fits again.
    setBand(1, {dsp::PeakingBand, 200, 100, 20});
    press("FitApply");
    EXPECT_TRUE(dialog().isVisible());
    waitForFit();
    for (const tune::SlotWrite& w : flow().plan()->writes)
        EXPECT_NE(Parameters().find(w.tag)->band, 1) << Parameters().find(w.tag)->name;
    EXPECT_EQ(tune::ReadBand(eq, 1, [&](Tag tag) { return store().value(tag); }),
              (tune::BoxBand{dsp::PeakingBand, 200, 100, 20}));

    // With every band set, the fit says there is nothing free.
    for (int band = 1; band <= eq.bandCount; ++band)
        setBand(band, {dsp::PeakingBand, 100 + band, 110, 20});
    writes();
    choose("FitOutput", 1);
    choose("FitOutput", 0);
    EXPECT_FALSE(flow().plan());
    EXPECT_FALSE(dialog().applyButton()->isEnabled());
    EXPECT_TRUE(dialog().statusText().contains(QStringLiteral("bypassed")) ||
                dialog().statusText().contains(QStringLiteral("旁通")));
    EXPECT_EQ(writes(), Frames{});
}

// A measurement went through the bands the box held when it was made: a
// band set then and bypassed since is in the sound, and the fit sees the
// room without it.
TEST_F(FitEqTest, AMeasurementIsFittedAsHeardThroughTheBandsOfItsTime) {
    link();
    const tune::EqSlots eq = *tune::FindEq("main.left");
    for (int band = 1; band <= eq.bandCount; ++band)
        setBand(band, tune::BoxBand{});
    measure::FrequencyResponse flat;
    for (double hz = 20.0; hz <= 20000.0; hz *= 1.02) {
        flat.hz.push_back(hz);
        flat.db.push_back(-30.0);
    }
    ParameterStore heard = store();
    for (const tune::SlotWrite& w :
         tune::BandWrites(eq, 1, tune::BoxBand{dsp::PeakingBand, 120, 180, 16}))
        heard.setValue(w.tag, w.value);

    const struct {
        const char* name;
        std::optional<ParameterStore> heardThrough;
        bool flatBefore;
    } cases[] = {
        {"heard as the box is now", std::nullopt, true},
        {"heard through a +6 dB band since bypassed", heard, false},
    };
    for (const auto& c : cases) {
        flow().open(flat, QString::fromLatin1(c.name), "main.left", c.heardThrough);
        waitForFit();
        ASSERT_TRUE(flow().plan()) << c.name;
        EXPECT_EQ(flow().plan()->fit.rmsBeforeDb < 0.3, c.flatBefore)
            << c.name << ": " << flow().plan()->fit.rmsBeforeDb << " dB";
        press("FitCancel");
    }
}

TEST_F(FitEqTest, OffLineASavedMeasurementChangesTheImageOnly) {
    // Never linked: the console works on its image.
    ASSERT_FALSE(app.engine().online());
    QString asked;
    flow().setFileChooser([&](const QString& title) {
        asked = title;
        return Room;
    });
    const std::vector<Tag> tags = mainLeftBandTags();
    const auto before = valuesOf(tags);
    const auto boxBefore = box().store();
    // The title strip's menu asks for the file.
    QAction* fitEq = nullptr;
    for (QAction* action : app.desktopMenu().menu()->actions())
        if (action->text() == QStringLiteral("拟合均衡…"))
            fitEq = action;
    ASSERT_NE(fitEq, nullptr);
    fitEq->trigger();
    EXPECT_FALSE(asked.isEmpty());
    waitForFit();
    choose("FitBands", 1);
    ASSERT_TRUE(flow().plan());
    press("FitApply");
    EXPECT_NE(valuesOf(tags), before);
    EXPECT_EQ(box().receivedFrames().size(), 0u);
    for (Tag tag : tags)
        EXPECT_EQ(box().store().value(tag), boxBefore.value(tag));
    EXPECT_TRUE(app.workflows().history().canUndo());
}

TEST_F(FitEqTest, TheMeasurementPanelsButtonFitsItsChosenMeasurementOnItsOutput) {
    Measurement chosen;
    chosen.name = "booth";
    chosen.response = room();
    app.measurePanel().add(chosen);
    QWidget* panel = app.measurePanel().widget();
    QComboBox* outputs = nullptr;
    for (auto* box : panel->findChildren<QComboBox*>())
        if (box->findText(QStringLiteral("sub")) >= 0)
            outputs = box;
    ASSERT_NE(outputs, nullptr);
    outputs->setCurrentIndex(outputs->findText(QStringLiteral("sub")));
    QPushButton* fit = nullptr;
    for (auto* button : panel->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("拟合均衡"))
            fit = button;
    ASSERT_NE(fit, nullptr);
    fit->click();
    waitForFit();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().settings().output, 5) << "Sub";
    EXPECT_TRUE(dialog()
                    .findChild<QLabel*>(QStringLiteral("FitSource"))
                    ->text()
                    .endsWith(QStringLiteral("booth")));
}

TEST_F(FitEqTest, SpeaksTheConsolesLanguage) {
    openRoom();
    const struct {
        Language language;
        const char* title;
        const char* apply;
        const char* status;
    } cases[] = {
        {Language::Chinese, "拟合均衡", "应用", "误差"},
        {Language::English, "Fit EQ", "Apply", "Error"},
    };
    for (const auto& c : cases) {
        app.console().setLanguage(c.language);
        settle();
        EXPECT_EQ(dialog().windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(dialog().applyButton()->text(), QString::fromUtf8(c.apply));
        // The demo's bands at 0 dB are free: the fit tells its error.
        EXPECT_TRUE(dialog().statusText().contains(QString::fromUtf8(c.status)))
            << dialog().statusText().toStdString();
    }
}

TEST_F(FitEqTest, AFileThatIsNoMeasurementSaysSo) {
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.txt"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("20 -3\n10 -4\n");
    file.close();
    const struct {
        const char* what;
        QString path;
    } cases[] = {{"not increasing", bad}, {"missing", dir.filePath(QStringLiteral("none.txt"))}};
    for (const auto& c : cases) {
        demo.prompter.messages.clear();
        flow().setFileChooser([&](const QString&) { return c.path; });
        flow().openFile();
        EXPECT_EQ(demo.prompter.messages.size(), 1u) << c.what;
        EXPECT_FALSE(dialog().isVisible()) << c.what;
    }
}

} // namespace
} // namespace kdsp::test
