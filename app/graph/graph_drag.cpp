/*
 * Handles the mouse on the response graph's markers. A left press on a band or crossover marker
 * starts a drag: beginDrag records how far the band's point sits from the marker's centre and
 * takes the band's current values as already sent, then each move asks graph::DragMarker for the
 * new marker place and scale steps, and applyDrag hands only changed steps to the bound controls.
 * A right press on a band marker enters Q stepping instead, where sideways motion over the marker
 * or the graph steps the focused Q edit. Volume markers drag their channel's bar. setDragging
 * keeps the analyser and the window timer in step with every drag.
 */
#include "app/controls/containers.h"
#include "app/controls/inputs.h"
#include "app/controls/labels.h"
#include "app/editors/volume_markers.h"
#include "app/graph/graph_controller.h"
#include "app/window/main_window.h"
#include "graph/drag.h"
#include "model/value_scales.h"

#include <QMouseEvent>
#include <cmath>

namespace kdsp {

namespace {

using graph::HighPassMarker;

// Sheet on which markers are locked unless the console is in manual mode; see automaticLock.
constexpr int MainSheet = 3;
// On this sheet, marker presses are ignored while its auxiliary pages show index 1.
constexpr int AuxSheet = 6;
// Right-button movement over the graph steps Q once per this many pixels.
constexpr int StepPixels = 3;
// Markers below this index keep their frequency edit after stepping.
constexpr int StepFocusLimit = 15;

// Null, disabled or unfocusable edits are skipped, so the console's active edit stays as it was.
void Activate(GraphHost& console, Edit* edit) {
    if (edit == nullptr || !edit->isEnabled() || edit->focusPolicy() == Qt::NoFocus)
        return;
    console.setActiveEdit(edit);
    edit->setFocus();
}

} // namespace

// When true, a left press cancels the drag, a right press never starts stepping, and releases give
// no edit focus back.
bool GraphController::automaticLock() const {
    return currentSheet() == MainSheet && !console_.manualMode();
}

// Markers outside the page's bands, such as crossover markers past the band count, have no
// frequency edit; boundEdit also gives nullptr when the control there is not an edit.
Edit* GraphController::frequencyEdit(int marker) const {
    const int page = currentPage();
    if (marker < 0 || marker >= graph::GraphBandCount(page))
        return nullptr;
    return console_.boundEdit(graph::BandFieldTag(page, marker, BandFrequency));
}

// A negative tag means the record has no frequency, so nothing is shown for it.
Control* GraphController::frequencyControl(int record) const {
    const Tag tag = tags_[static_cast<std::size_t>(record)].frequency;
    if (tag < 0)
        return nullptr;
    // A crossover frequency has a bar; its read-out pane is what shows it.
    return record >= HighPassMarker ? console_.readoutOf(tag) : console_.boundControl(tag);
}

// Starting a drag must wake the timer, because a tick stops it when neither the spectrum nor a
// drag is running.
void GraphController::setDragging(bool dragging) {
    drag_.dragging = dragging;
    analyser_.setDragging(dragging);
    if (dragging)
        wakeTimer();
}

void GraphController::applyDrag() {
    // Clamping keeps the tags_ lookups below within 0..21 whatever lastIndex holds.
    const auto record = static_cast<std::size_t>(std::clamp(drag_.lastIndex, 0, 21));
    const auto show = [this](Control* control, int value) {
        if (control != nullptr)
            console_.showValue(control, EditAction::Set, false, value);
    };
    Control* frequency = frequencyControl(static_cast<int>(record));
    const Tag gainTag = tags_[record].gain;
    Control* gain = gainTag >= 0 ? console_.boundControl(gainTag) : nullptr;

    // Only values that moved since the last hand-over are shown: with pendingFreq 40 and
    // appliedFreq 38 the frequency control gets 40, while an unchanged gain is not sent again.
    const bool newFreq = drag_.pendingFreq != drag_.appliedFreq;
    const bool newGain = drag_.pendingGain != drag_.appliedGain;
    if (newFreq)
        show(frequency, drag_.pendingFreq);
    drag_.appliedFreq = drag_.pendingFreq;
    drag_.appliedGain = drag_.pendingGain;
    if (newGain)
        show(gain, drag_.pendingGain);
    // Whatever was set last, by the drag, an editor or the box, is drawn.
    console_.tick();
}

// Seeds the drag so later moves compare against what the band already holds.
void GraphController::beginDrag(const MarkerImage* marker) {
    const int index = marker->tag();
    const int bands = graph::GraphBandCount(currentPage());
    // Crossover markers map to the records after the page's bands: with 10 bands, the high-pass
    // marker is record 10 and the low-pass marker record 11.
    const int record = index == HighPassMarker         ? bands
                       : index == graph::LowPassMarker ? bands + 1
                                                       : index;
    drag_.offset = {};
    // An out-of-range record leaves a zero offset and the pending and applied values unchanged.
    if (record < 0 || record >= dsp::GraphBands::Capacity)
        return;
    const auto r = static_cast<std::size_t>(record);
    // Within half a pixel the marker stands for its band's exact point; a
    // marker left elsewhere by an earlier drag counts from where it is.
    const graph::GraphScale& scale = canvas_.scale();
    const double centre = graph::MarkerSize / 2;
    drag_.offset.x =
        std::clamp(graph::FreqToX(scale, bands_.frequency[r]) - marker->x() - centre, -0.5, 0.5);
    drag_.offset.y =
        std::clamp(graph::DbToY(scale, bands_.gain[r]) - marker->y() - centre, -0.5, 0.5);
    // What the band holds now counts as handed over: a move too small to
    // reach the next step of a scale sends nothing.
    const ViewValues& view = console_.viewValues();
    const graph::RecordTags& tags = tags_[static_cast<std::size_t>(index)];
    drag_.appliedFreq = drag_.pendingFreq = tags.frequency >= 0 ? view.value(tags.frequency) : 0;
    drag_.appliedGain = drag_.pendingGain =
        tags.gain >= 0 ? view.value(tags.gain) : ParseValue(3, 0.0);
}

// Positions from the event are in the marker's own coordinates; stepAnchor converts them to graph
// image pixels by adding the marker's place.
void GraphController::markerPressed(MarkerImage* marker, QMouseEvent* event) {
    if (currentSheet() == AuxSheet) {
        if (window_.controls().pages.auxPages->currentIndex() == 1)
            return;
    }
    marker->setCursor(Qt::CrossCursor);
    drag_.start = event->position().toPoint();
    drag_.stepAnchor = marker->pos() + drag_.start;
    setDragging(true);
    drag_.markerIndex = marker->tag();
    if (!window_.isVisible())
        return;
    drag_.stepMode = false;
    const int index = drag_.markerIndex;
    const bool locked = automaticLock();

    // A left press drags; a right press never drags but may start Q stepping.
    if (event->button() == Qt::LeftButton) {
        if (locked) {
            setDragging(false);
            return;
        }
        if (index >= HighPassMarker) {
            // Show the crossover's read-out while it is dragged.
            const int bands = graph::GraphBandCount(currentPage());
            paintCurves(index == HighPassMarker ? bands : bands + 1, currentPage());
        } else {
            Activate(console_, frequencyEdit(index));
        }
        beginDrag(marker);
    } else if (event->button() == Qt::RightButton) {
        // Stepping needs an unlocked band marker within the page's band count and a bound Q edit,
        // which is focused so applyTypedText steps it.
        setDragging(false);
        if (locked || index >= HighPassMarker || index >= graph::GraphBandCount(currentPage()))
            return;
        Edit* q = console_.boundEdit(graph::BandFieldTag(currentPage(), index, BandQPeaking));
        if (q == nullptr)
            return;
        drag_.stepMode = true;
        Activate(console_, q);
    }
}

// Because the marker is moved under the mouse, dx and dy measured against the press point in
// marker coordinates give the motion since the last placement.
void GraphController::markerMoved(MarkerImage* marker, QMouseEvent* event) {
    // Stepping starts with a right press, which is no drag.
    if ((!drag_.dragging && !drag_.stepMode) || drag_.markerIndex == -1)
        return;
    const QPoint at = event->position().toPoint();
    const int index = drag_.markerIndex;

    // Every move event over the marker steps once, with no pixel threshold: right of the last
    // point steps up, left steps down, the same x sets.
    if (drag_.stepMode) {
        if (index >= HighPassMarker)
            return;
        const EditAction action = drag_.start.x() < at.x()   ? EditAction::StepUp
                                  : drag_.start.x() > at.x() ? EditAction::StepDown
                                                             : EditAction::Set;
        console_.applyTypedText(action);
        drag_.start = at;
        drag_.stepAnchor = marker->pos() + at;
        drag_.lastIndex = index;
        return;
    }

    graph::DragRequest request;
    request.sheet = currentSheet();
    request.markerIndex = index;
    request.eqPassed = !passLabel_->isHidden();
    request.marker = {marker->x(), marker->y()};
    request.offset = drag_.offset;
    request.dx = at.x() - drag_.start.x();
    request.dy = at.y() - drag_.start.y();
    // No outcome means the move is refused and neither the marker nor the values change.
    const std::optional<graph::DragOutcome> outcome = graph::DragMarker(canvas_.scale(), request);
    if (!outcome)
        return;
    if (marker->pos() != QPoint(outcome->marker.x, outcome->marker.y))
        marker->move(outcome->marker.x, outcome->marker.y);
    drag_.lastIndex = index;
    drag_.pendingFreq = outcome->frequencyIndex;
    drag_.pendingGain = outcome->gainIndex;
    // Moves within one scale step change neither index, so nothing is sent.
    if (drag_.pendingFreq != drag_.appliedFreq || drag_.pendingGain != drag_.appliedGain)
        applyDrag();
}

// A right release always ends stepping; buttons other than left and right are ignored.
void GraphController::markerReleased(MarkerImage* marker, QMouseEvent* event) {
    // Qt hands the release to the marker that took the press, wherever the
    // mouse is by then.
    if (event->button() == Qt::RightButton) {
        endStepping();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    drag_.stepMode = false;
    if (!drag_.dragging)
        return;
    setDragging(false);
    marker->unsetCursor();
    if (drag_.markerIndex < HighPassMarker && !automaticLock())
        Activate(console_, frequencyEdit(drag_.markerIndex));
}

// While stepping, a move must travel StepPixels from the anchor: with the anchor at x 100, x 102
// does nothing and x 103 steps up once and becomes the new anchor.
void GraphController::graphMoved(QMouseEvent* event) {
    if (!(event->buttons() & Qt::RightButton) || !drag_.stepMode || drag_.markerIndex < 0 ||
        drag_.markerIndex >= HighPassMarker)
        return;
    const QPoint at = event->position().toPoint();
    const int moved = at.x() - drag_.stepAnchor.x();
    if (std::abs(moved) < StepPixels)
        return;
    console_.applyTypedText(moved > 0 ? EditAction::StepUp : EditAction::StepDown);
    setDragging(false);
    drag_.stepAnchor = at;
    drag_.lastIndex = drag_.markerIndex;
}

void GraphController::graphReleased(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        endStepping();
}

// Does nothing unless stepping, so a stray right release changes no focus.
void GraphController::endStepping() {
    if (!drag_.stepMode)
        return;
    drag_.stepMode = false;
    setDragging(false);
    if (drag_.markerIndex >= 0 && drag_.markerIndex < StepFocusLimit && !automaticLock())
        Activate(console_, frequencyEdit(drag_.markerIndex));
}

// The tag is kept for any button, but only a left press starts a drag.
void GraphController::volumeMarkerPressed(MarkerImage* marker, QMouseEvent* event) {
    drag_.markerIndex = marker->tag();
    if (event->button() != Qt::LeftButton)
        return;
    drag_.start = event->position().toPoint();
    setDragging(true);
}

void GraphController::volumeMarkerMoved(MarkerImage* marker, QMouseEvent* event) {
    if (!drag_.dragging)
        return;
    // The marker runs along its channel's current-volume bar, from the
    // handle's first place to its last.
    TrackBar* bar = console_.boundBar(marker->tag());
    const TrackBar* track = VolumeMarkerTrack(window_.controls(), marker);
    if (bar == nullptr || track == nullptr)
        return;
    // The marker's left edge follows the mouse, held between its places at the track's minimum and
    // maximum.
    const int left = std::clamp(marker->x() + event->position().toPoint().x() - drag_.start.x(),
                                VolumeMarkerLeft(*track, *marker, track->minimum()),
                                VolumeMarkerLeft(*track, *marker, track->maximum()));
    bar->setPosition(VolumeMarkerPosition(*track, *marker, left));
    // After the bar, which places its markers by its own rounding: while
    // dragged, the marker stays under the mouse.
    marker->move(left, marker->y());
    // Its volume's number shows while the marker is dragged.
    const auto& volumes = window_.controls().settings.volumes;
    // Slots 4, 3 and 5 show the values of volume channels 0, 1 and 2; other slots show none.
    switch (slotOf(marker->tag())) {
    case 4:
        volumes[0].value->show();
        break;
    case 3:
        volumes[1].value->show();
        break;
    case 5:
        volumes[2].value->show();
        break;
    default:
        break;
    }
}

// Hides every channel's value, whichever marker was dragged.
void GraphController::volumeMarkerReleased() {
    if (!drag_.dragging)
        return;
    setDragging(false);
    for (const WindowControls::VolumeChannel& channel : window_.controls().settings.volumes)
        channel.value->hide();
}

} // namespace kdsp
