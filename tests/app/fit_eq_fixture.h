#pragma once

// The whole console against its demo box, with Fit EQ at hand: a room's
// measurement, the fit's dialog and what the box receives.

#include "app/console/console.h"
#include "app/console_app.h"
#include "app/graph/graph_controller.h"
#include "app/tune/fit_dialog.h"
#include "app/tune/fit_eq_flow.h"
#include "app/window/main_window.h"
#include "app/workflows/workflows.h"
#include "demo_console.h"
#include "measure/response_text.h"
#include "model/parameter_catalogue.h"
#include "tune/eq_slots.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kdsp::test {

using Frames = std::vector<std::string>;

inline const QString Room = QStringLiteral(KDSP_SOURCE_DIR "/sim/rooms/small_ktv_room.txt");

inline measure::FrequencyResponse room() {
    std::ifstream in(Room.toStdString());
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto response = measure::ParseResponseText(text.str(), error);
    EXPECT_TRUE(response) << error;
    return response.value_or(measure::FrequencyResponse{});
}

// Every slot of the bands of Main left (sing).
inline std::vector<Tag> mainLeftBandTags() {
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
    void settle() { demo.settle(); }
    // Waits for the fit under way to be shown.
    void waitForFit() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !flow().fitting(); }, 120000));
        settle();
    }
    void openRoom() {
        flow().open(room(), QStringLiteral("small_ktv_room.txt"));
        waitForFit();
    }
    // Chooses "All bands" in the closed dialog, as a user who chose it for
    // an earlier fit finds it: the next opening fits once, where choosing
    // it after opening fits twice.
    void chooseEveryBandBeforeOpening() {
        auto* bands = dialog().findChild<QComboBox*>(QStringLiteral("FitBands"));
        ASSERT_NE(bands, nullptr);
        const QSignalBlocker closed(bands);
        bands->setCurrentIndex(1);
    }
    // Opens the dialog on the small room on `output` with every band free.
    void openRoomOnEveryBand(std::string_view output = {}) {
        chooseEveryBandBeforeOpening();
        flow().open(room(), QStringLiteral("small_ktv_room.txt"), output);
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
    Frames writes() { return demo.takeWrites(); }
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

} // namespace kdsp::test
