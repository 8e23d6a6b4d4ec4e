/*
 * Draws the equaliser graph for the current page and handles mouse input on its markers, volume
 * markers, graph image and labels. The constructor collects the widgets from the window controls,
 * installs itself as their event filter, and repaints on image resizes, overlay changes, console
 * edits and graph-timer ticks. paintCurves loads a page's bands, computes each record, places the
 * markers and the readout, then draws the spectrum, the overlays and the summed curve.
 * paintSpectrum redraws the spectrum from the stored curve points, with no band computation.
 * Recorder tasks are queued onto this object's thread.
 */
#include "app/graph/graph_controller.h"

#include "app/controls/buttons.h"
#include "app/controls/containers.h"
#include "app/controls/graph_image.h"
#include "app/controls/inputs.h"
#include "app/controls/labels.h"
#include "app/window/main_window.h"
#include "graph/qt/axis_labels.h"
#include "graph/readout.h"
#include "model/address_resolution.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace kdsp {

namespace {

using graph::AllBands;
using graph::HighPassMarker;
using graph::LowPassMarker;

// The curve runs through the grid points up to the last interval's start.
constexpr std::size_t DrawnCurvePoints = dsp::ResponseGrid::Intervals;

std::span<const graph::Point> DrawnCurve(const graph::CurvePoints& points) {
    // Assumes points holds at least Intervals entries; the span covers exactly those.
    return std::span<const graph::Point>(points.data(), DrawnCurvePoints);
}

} // namespace

GraphController::GraphController(MainWindow& window, GraphHost& console, audio::WaveInput& input)
    : window_(window), console_(console), recorder_(input, [this](std::function<void()> task) {
          // Recorder tasks are queued to this object, so they run on its event loop and not on the
          // recording thread.
          QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
      }) {
    const WindowControls::Graph& graph = window.controls().graph;
    image_ = graph.image;
    surface_ = graph.surface;
    frame_ = graph.frame;
    readout_ = graph.readout;
    passLabel_ = graph.passLabel;
    // Markers 0 to 19 are bands, and 20 and 21 are the high-pass and low-pass markers that
    // paintCurves indexes directly.
    static_assert(HighPassMarker == 20 && LowPassMarker == 21);
    markers_ = graph.markers;
    for (MarkerImage* marker : markers_)
        marker->installEventFilter(this);
    // Start and maximum of music, microphone and effect.
    const auto& volumes = window.controls().settings.volumes;
    for (std::size_t i = 0; i < volumeMarkers_.size(); ++i) {
        // Even slots take a channel's start marker and odd slots its maximum marker: slot 3 is
        // channel 1's maximum marker.
        const WindowControls::VolumeChannel& channel = volumes[i / 2];
        volumeMarkers_[i] = i % 2 == 0 ? channel.startMarker : channel.maximumMarker;
        volumeMarkers_[i]->installEventFilter(this);
    }
    for (QObject* watched : {static_cast<QObject*>(image_), static_cast<QObject*>(surface_),
                             static_cast<QObject*>(readout_), static_cast<QObject*>(passLabel_)})
        watched->installEventFilter(this);

    // The image paints the canvas's picture; the destructor clears this pointer.
    image_->setPicture(&canvas_.picture());
    rebuild();
    connect(image_, &GraphImage::resized, this, [this] {
        rebuild();
        paintCurrentPage();
        const int sheet = currentSheet();
        // After a resize repaints the whole page, sheets 0 to 8 also repaint their selected band.
        if (sheet >= 0 && sheet <= 8)
            paintCurves(console_.selectedBand(sheet), currentPage());
    });
    connect(&overlays_, &GraphOverlays::changed, this, &GraphController::paintCurrentPage);
    console_.watchRepaints(
        this, [this] { paintCurrentPage(); }, [this](Tag tag, int) { repaintEdit(tag); });
    connect(window.controls().graphTimer, &QTimer::timeout, this, &GraphController::tick);
    connect(graph.spectrum, &QPushButton::clicked, this, &GraphController::spectrumSwitchClicked);
    connect(graph.lowTrigger, &QPushButton::clicked, this, &GraphController::lowTriggerClicked);
    startCapture();
}

GraphController::~GraphController() {
    // Capture stops first, then the image stops pointing at the canvas's picture, which goes with
    // the controller.
    recorder_.stop();
    image_->setPicture(nullptr);
}

int GraphController::currentPage() const {
    return console_.currentView().page;
}

int GraphController::currentSheet() const {
    return window_.pageArea()->currentIndex();
}

void GraphController::rebuild() {
    canvas_.rebuild(image_->size(), image_->devicePixelRatioF());
    placeLabels();
    image_->update();
}

void GraphController::placeLabels() {
    graph::PlaceAxisLabels(frame_, canvas_.scale(), image_->mapTo(frame_, QPoint(0, 0)));
}

void GraphController::paintCurrentPage() {
    paintCurves(AllBands, currentPage());
}

void GraphController::paintCurves(int band, int page) {
    // Nothing is drawn while the console refreshes, for a band outside 0 to AllBands, or for a
    // page outside the band pages.
    if (band > AllBands || band < 0 || console_.refreshing() || page < 0 || page >= BandPageCount)
        return;
    const graph::LoadedBands loaded = graph::LoadPageBands(bands_, tags_, console_.viewValues(),
                                                           page, band, console_.auxSecondSet());
    const int last = loaded.lastRecord();

    if (band == AllBands) {
        // Only a full-page paint sets marker visibility: band markers up to lastBand, the
        // high-pass marker for one crossover and both pass markers for two.
        for (int i = 0; i < dsp::GraphBands::Capacity; ++i)
            markers_[static_cast<std::size_t>(i)]->setVisible(i <= loaded.lastBand);
        markers_[HighPassMarker]->setVisible(loaded.crossovers > 0);
        markers_[LowPassMarker]->setVisible(loaded.crossovers > 1);
    }

    canvas_.restore();
    const graph::GraphScale& scale = canvas_.scale();
    for (int i = 0; i <= last; ++i) {
        // A single-band paint recomputes only that record; the other records keep their earlier
        // values for the summed curve.
        if (band != AllBands && band != i)
            continue;
        const auto r = static_cast<std::size_t>(i);
        dsp::ComputeRecord(bands_, i);
        const dsp::BandTypeCode type = bands_.type[r];
        int marker = i;
        // Pass filters show no gain on the graph. Their gain is zeroed, and they use the shared
        // high-pass or low-pass marker, picked by whether the type is below LowPassBand.
        if (type >= dsp::HighPassBand) {
            bands_.gain[r] = 0.0f;
            marker = type < dsp::LowPassBand ? HighPassMarker : LowPassMarker;
        }
        // While a marker is dragged it stays where the mouse puts it.
        if (!drag_.dragging)
            placeMarker(marker, graph::MarkerTopLeft(scale, bands_.frequency[r], bands_.gain[r]));
    }

    // A full-page paint hides the readout; a band paint shows it only for a band within the loaded
    // records.
    if (band == AllBands)
        readout_->hide();
    else if (band <= last)
        showReadout(band);

    if (analyser_.on())
        paintSpectrum(true);
    DrawOverlays(canvas_, overlays_);

    // Sums records 0 to last, so the curve counts only the loaded bands.
    curvePoints_ = graph::SummedCurvePoints(scale, bands_, last + 1, page == PageAux);
    if (page == PageAux) {
        const bool second = console_.auxSecondSet();
        // On the aux page the first six markers form two sets of three: 3 to 5 show for the second
        // set and 0 to 2 otherwise. This overrides the visibility set above.
        for (std::size_t i = 0; i < 6; ++i)
            markers_[i]->setVisible((i >= 3) == second);
    }
    canvas_.drawCurve(DrawnCurve(curvePoints_), console_.curveColour());
    image_->update();
}

void GraphController::placeMarker(int marker, graph::Point topLeft) {
    MarkerImage* image = markers_[static_cast<std::size_t>(marker)];
    // Moves only when the spot changed, so a repaint causes no needless move events.
    if (image->pos() != QPoint(topLeft.x, topLeft.y))
        image->move(topLeft.x, topLeft.y);
}

void GraphController::showReadout(int record) {
    const auto r = static_cast<std::size_t>(record);
    const dsp::BandTypeCode type = bands_.type[r];
    // A filter's readout hangs on its pass marker; any other band's readout hangs on the band's
    // own marker.
    const int anchor = type >= dsp::LowPassBand    ? LowPassMarker
                       : type >= dsp::HighPassBand ? HighPassMarker
                                                   : record;
    readout_->setText(QString::fromStdString(
        graph::ReadoutCaption(type, bands_.frequency[r], bands_.gain[r], bands_.q[r])));
    readout_->adjustSize();
    readout_->show();
    readout_->raise();
    const MarkerImage* marker = markers_[static_cast<std::size_t>(anchor)];
    const graph::Point at =
        graph::ReadoutTopLeft({marker->x(), marker->y()}, marker->height(), bands_.gain[r],
                              readout_->width(), readout_->height());
    if (readout_->pos() != QPoint(at.x, at.y))
        readout_->move(at.x, at.y);
}

void GraphController::paintSpectrum(bool overlay) {
    if (analyser_.kind() == static_cast<int>(graph::SpectrumKind::Hidden))
        return;
    // As an overlay inside paintCurves, the canvas is already prepared. Alone, it restores the
    // canvas, then redraws the overlays and the stored curve over the new spectrum.
    if (!overlay)
        canvas_.restore();
    canvas_.drawSpectrum(analyser_.drawing(canvas_.scale()));
    if (!overlay) {
        DrawOverlays(canvas_, overlays_);
        canvas_.drawCurve(DrawnCurve(curvePoints_), console_.curveColour());
        image_->update();
    }
}

void GraphController::repaintEdit(Tag tag) {
    // Only the page on the graph is drawn: an edit elsewhere (the input
    // gain while a microphone page shows) would put another page's curve
    // on it.
    if (pageOf(tag) != currentPage())
        return;
    // Repaints only the band the tag belongs to, on its own page.
    paintCurves(BandOfTag(tag).point, pageOf(tag));
}

void GraphController::wakeTimer() {
    QTimer* timer = window_.controls().graphTimer;
    if (!timer->isActive())
        timer->start();
}

void GraphController::tick() {
    // Takes the console's frozen state on every tick, even during a drag.
    analyser_.setFrozen(console_.captureFrozen());
    // During a drag the tick does nothing more: no pending drag is applied and no spectrum step
    // runs.
    if (drag_.dragging)
        return;
    applyDrag();
    if (!analyser_.on()) {
        // The timer stops itself when the analyser is off; wakeTimer starts it again.
        window_.controls().graphTimer->stop();
        return;
    }
    // The analyser's cadence chooses each tick whether to compute, paint, or wait.
    switch (analyser_.tick()) {
    case graph::SpectrumCadence::Step::Compute:
        analyser_.compute();
        break;
    case graph::SpectrumCadence::Step::Paint:
        paintSpectrum(false);
        break;
    case graph::SpectrumCadence::Step::None:
        break;
    }
}

bool GraphController::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == surface_) {
        // Surface moves and resizes re-place the axis labels and are not consumed.
        if (type == QEvent::Move || type == QEvent::Resize)
            placeLabels();
        return false;
    }
    // A double click counts as a press, so it starts a drag like a single press.
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool move = type == QEvent::MouseMove;
    const bool release = type == QEvent::MouseButtonRelease;
    if (!press && !move && !release)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);

    for (MarkerImage* marker : markers_) {
        if (watched != marker)
            continue;
        if (press)
            markerPressed(marker, mouse);
        else if (move)
            markerMoved(marker, mouse);
        else
            markerReleased(marker, mouse);
        // Marker mouse events are consumed, so nothing else sees them.
        return true;
    }
    for (MarkerImage* marker : volumeMarkers_) {
        if (watched != marker)
            continue;
        if (press)
            volumeMarkerPressed(marker, mouse);
        else if (move)
            volumeMarkerMoved(marker, mouse);
        else
            volumeMarkerReleased();
        return true;
    }
    if (watched == image_) {
        // Only moves and releases drive the graph itself, yet every mouse event on it is consumed.
        if (move)
            graphMoved(mouse);
        else if (release)
            graphReleased(mouse);
        // The graph is no handle for moving the window.
        return true;
    }
    // A release on the readout or the pass label ends any drag and step mode, and all their mouse
    // events are consumed.
    if (watched == readout_ || watched == passLabel_) {
        if (release) {
            drag_.stepMode = false;
            setDragging(false);
        }
        return true;
    }
    // Other events and watched objects pass through untouched.
    return false;
}

} // namespace kdsp
