// The graph as it is painted: the summed curve on the grid, the markers on
// their points and the read-out of the band drawn last.
#include "dsp/response_grid.h"
#include "graph/coordinates.h"
#include "model/value_scales.h"
#include "tests/app/graph/graph_fixture.h"

#include <QColor>
#include <QLabel>
#include <cmath>

namespace kdsp::test {
namespace {

const QRgb CurveOrange = QColor(255, 102, 0).rgb();

// QRect::center of a 14-pixel-wide rect is left + 6, since right is left + 13, hence the added
// pixel in each direction.
QPoint Centre(const QWidget* marker) {
    return marker->geometry().center() + QPoint(1, 1); // 14 pixels: centre is left + 7
}

TEST_F(GraphTest, AllBypassedMusicPageIsTheZeroDbLine) {
    // Type 0 on every band with gain 150 (150 / 5 - 24 = +6 dB), so a flat line shows these bands
    // add nothing to the sum.
    for (int band = 0; band < 15; ++band)
        setMusicBand(band, 0, 100 + band, 150);
    store().setValue(PageMusic, 5, 0);   // high-pass off
    store().setValue(PageMusic, 7, 360); // low-pass off
    refresh(PageMusic);

    // Every eleventh column from 3 to 877, 80 samples, must sit on row 89, the 0 dB row at this
    // height.
    for (int x = 3; x < 880; x += 11)
        ASSERT_EQ(picture().pixel(x, 89), CurveOrange) << x;
    for (const char* name : {"highPassMarker", "lowPassMarker"}) {
        ASSERT_TRUE(marker(name)->isVisible()) << name;
        EXPECT_EQ(Centre(marker(name)).y(), 89) << name;
    }
    // Row 45 is +6 dB: 44.5 pixels above row 89 with 267 pixels for 36 dB.
    EXPECT_EQ(Centre(marker("bandMarker1")).y(), 45) << "a bypassed band's marker keeps its gain";
}

TEST_F(GraphTest, ReadoutOfTheRecordDrawnLast) {
    store().setValue(PageMusic, 4, 1);   // high-pass kind 1
    store().setValue(PageMusic, 5, 204); // at 1 kHz
    store().setValue(PageMusic, 6, 1);
    store().setValue(PageMusic, 7, 204);
    // Gains 105 and 120 are -3 dB and 0 dB by gain / 5 - 24; only the cut puts the read-out above
    // its marker.
    struct Case {
        const char* name;
        int gain;           // raw gain index of band 1
        const char* marker; // what is pressed or edited
        const char* text;
        bool above;
    };
    const Case cases[] = {
        {"cut", 105, "bandMarker1", "-3.0dB\nQ:1.00\n1000.00Hz", true},
        {"flat", 120, "bandMarker1", "0.0dB\nQ:1.00\n1000.00Hz", false},
        {"high-pass", 120, "highPassMarker", "HPF:1000.00Hz", false},
        {"low-pass", 120, "lowPassMarker", "LPF:1000.00Hz", false},
    };
    auto* readout = get<StyledLabel>("graphReadout");
    for (const Case& c : cases) {
        setMusicBand(0, 1, 204, c.gain);
        refresh(PageMusic);
        MarkerImage* m = marker(c.marker);
        // A marker tagged under 20 gets its read-out from painting band 0 alone; any other is
        // pressed and released.
        if (m->tag() < 20) {
            graph->paintCurves(0, PageMusic);
        } else {
            press(m, {7, 7});
            release(m, {7, 7});
        }
        ASSERT_TRUE(readout->isVisible()) << c.name;
        EXPECT_EQ(readout->text(), c.text) << c.name;
        // The read-out is centred on the marker's centre, x + 7.
        EXPECT_EQ(readout->x(), m->x() + 7 - readout->width() / 2) << c.name;
        // Above, the bottom row is y - 2, inclusive, leaving row y - 1 empty; below, the top row
        // is the first past the 14-pixel marker.
        if (c.above)
            EXPECT_EQ(readout->geometry().bottom(), m->y() - 2) << c.name << ": one pixel clear";
        else
            EXPECT_EQ(readout->y(), m->y() + 14) << c.name;
    }
    graph->paintCurrentPage();
    EXPECT_FALSE(readout->isVisible()) << "an all-band paint hides it";
}

TEST_F(GraphTest, CrossoverMarkersOnlyWhereThePageHasCrossovers) {
    struct Case {
        const char* tab;
        bool crossovers;
        int bands;
    };
    const Case cases[] = {
        {"viewSelectorDynamicEq", false, 3}, {"viewSelectorAux", false, 6},
        {"viewSelectorHint", false, 5},      {"viewSelectorRecord", true, 3},
        {"viewSelectorMic1", true, 20},      {"viewSelectorMusic", true, 15},
    };
    for (const Case& c : cases) {
        clickTab(c.tab);
        EXPECT_EQ(marker("highPassMarker")->isVisible(), c.crossovers) << c.tab;
        EXPECT_EQ(marker("lowPassMarker")->isVisible(), c.crossovers) << c.tab;
        int shown = 0;
        // Markers are looked up by name from bandMarker1 to bandMarker20, the most any page in the
        // table has.
        for (int i = 1; i <= 20; ++i)
            shown +=
                marker(QStringLiteral("bandMarker%1").arg(i).toLatin1().constData())->isVisible();
        // The auxiliary page shows one set of three.
        EXPECT_EQ(shown, c.tab == std::string("viewSelectorAux") ? 3 : c.bands) << c.tab;
    }
}

TEST_F(GraphTest, PaintingOneBandRecomputesOnlyItsRecord) {
    refresh(PageMusic);
    // A copy of every band's response before the edit, to compare record by record.
    const auto before = graph->bands().response;
    ViewValues& view = console.model().viewValues();
    // Bands 4 and 6 (indexes 3 and 5) both move to 150, +6 dB, in the view values, but only index
    // 5 is painted.
    view.setValue(PageMusic, 10 + 5 * 3 + BandGain, 150);
    view.setValue(PageMusic, 10 + 5 * 5 + BandGain, 150);
    graph->paintCurves(5, PageMusic);
    EXPECT_EQ(graph->bands().response[3], before[3]) << "band 4 waits for its own paint";
    EXPECT_NE(graph->bands().response[5], before[5]);
    // The whole sum is drawn anew, with band 6's boost of 6 dB.
    const auto j =
        static_cast<std::size_t>(std::lround(dsp::FreqToIndex(graph->bands().frequency[5])));
    EXPECT_NEAR(graph->curvePoints()[j].y, graph::DbToY(graph->canvas().scale(), 6), 1.5);
}

TEST_F(GraphTest, AnEditRepaintsItsBandOnTheNextTick) {
    refresh(PageMusic);
    auto* gain = get<Edit>("music.eq.1.gain");
    console.graphHost().showValue(gain, EditAction::Set, false, 150); // +6 dB
    // showValue only queues the edit; the marker stays on row 89, 0 dB, until a timer tick paints
    // the band.
    EXPECT_EQ(Centre(marker("bandMarker1")).y(), 89) << "not before the poll";
    // The window timer's poll, however late a loaded machine runs it.
    EXPECT_TRUE(pumpUntil([this] { return Centre(marker("bandMarker1")).y() != 89; }, 5000));
    EXPECT_EQ(Centre(marker("bandMarker1")).y(), 45);
}

TEST_F(GraphTest, ResizingRebuildsTheGraphAtTheNewSize) {
    refresh(PageMusic);
    // A new fixed size rebuilds the picture and its scale; the checks below read the new scale.
    image()->setFixedSize(600, 200);
    settle();
    ASSERT_EQ(picture().size(), QSize(600, 200));
    EXPECT_EQ(picture().pixel(300, 66), CurveOrange) << "0 dB at 66.3";
    const graph::GraphScale& scale = graph->canvas().scale();
    // Axis labels are placed in graphFrame's coordinates, so the image's origin there is added to
    // graph x and y.
    const QPoint origin = image()->mapTo(get("graphFrame"), QPoint(0, 0));
    auto* kilohertz = get<QLabel>("EQLabelX16");
    EXPECT_EQ(kilohertz->text(), "1KHz");
    // The 1 kHz label sits 18 pixels left of its column and starts just under the 200 rows of the
    // image.
    EXPECT_EQ(kilohertz->x(), std::lround(graph::FreqToX(scale, 1000)) + origin.x() - 18);
    EXPECT_EQ(kilohertz->y(), origin.y() + 200);
    EXPECT_EQ(Centre(marker("bandMarker1")).y(), 66);
}

} // namespace
} // namespace kdsp::test
