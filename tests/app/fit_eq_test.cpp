// Fit EQ on the whole console against its demo box: the proposal is shown
// on the graph before anything is sent, Apply is one undo step sent as
// paced writes, Cancel leaves everything as it was, only bypassed bands
// keep the user's bands, and off line the image alone changes.
#include "app/desktop/desktop_menu.h"
#include "app/measure/measure_panel.h"
#include "fit_eq_fixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>

namespace kdsp::test {
namespace {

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
    openRoomOnEveryBand();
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
    openRoomOnEveryBand();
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
    // Another target fits the same output again (another output would run
    // a whole fit of its own bands on the way).
    choose("FitTarget", dialog().settings().target == FitTargetKind::Flat ? 1 : 0);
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
    chooseEveryBandBeforeOpening();
    fitEq->trigger();
    EXPECT_FALSE(asked.isEmpty());
    waitForFit();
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
