/*
 * Places each volume channel's start and maximum markers over that channel's current-volume bar,
 * and turns a marker's left edge back into a bar position. The free functions map between a bar's
 * handle centre and a marker's left edge in the marker's parent, so placing and dragging share one
 * geometry. VolumeMarkers copies the bars and markers of three channels from the window controls
 * and watches each current-volume bar. After the bar moves or resizes, it places that channel
 * again, but only once place() has run for it, and with the start it last got.
 */
#include "app/editors/volume_markers.h"

#include "app/binding/control_bindings.h"

#include <QEvent>
#include <QPoint>

namespace kdsp {

namespace {

// Raises the marker after showing it so the marker sits above its siblings, the bar among them.
void put(MarkerImage* marker, int left, int top) {
    marker->move(left, top);
    marker->show();
    marker->raise();
}

// The x of the marker's centre in the bar's own pixels, for its left edge.
int centreInTrack(const TrackBar& track, const QWidget& marker, int left) {
    // Only x is used: left 100 and width 12 give a centre at 106 in the parent, which is then
    // mapped into the bar.
    const QPoint inParent(left + marker.width() / 2, 0);
    return track.mapFrom(marker.parentWidget(), inParent).x();
}

} // namespace

// This is the inverse of centreInTrack. It maps the handle centre from bar pixels into the
// marker's parent and takes off half the marker's width, so the marker's centre sits over the
// handle.
int VolumeMarkerLeft(const TrackBar& track, const QWidget& marker, int position) {
    const QPoint handle(track.handleCentre(position), 0);
    return track.mapTo(marker.parentWidget(), handle).x() - marker.width() / 2;
}

int VolumeMarkerPosition(const TrackBar& track, const QWidget& marker, int left) {
    return track.positionNearest(centreInTrack(track, marker, left));
}

// Matches a marker against both slots of every channel, so either marker of a channel leads to the
// same bar.
const TrackBar* VolumeMarkerTrack(const WindowControls& controls, const QWidget* marker) {
    for (const WindowControls::VolumeChannel& channel : controls.settings.volumes) {
        if (marker == channel.startMarker || marker == channel.maximumMarker)
            return channel.current;
    }
    return nullptr;
}

VolumeMarkers::VolumeMarkers(const WindowControls& controls) {
    // channels_ has three entries, so controls.settings.volumes is read at indexes 0 to 2 and must
    // hold that many.
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const WindowControls::VolumeChannel& volume = controls.settings.volumes[i];
        channels_[i] = {volume.current, volume.maximum, volume.startMarker, volume.maximumMarker};
        // The bar's move and resize events reach eventFilter, which places the markers again.
        volume.current->installEventFilter(this);
    }
}

void VolumeMarkers::place(int index, int start) {
    // A channel out of range, or one lacking any of its four widgets, is ignored and never marked
    // placed, so eventFilter skips it too.
    if (index < 0 || index >= static_cast<int>(channels_.size()))
        return;
    Channel& channel = channels_[static_cast<std::size_t>(index)];
    if (channel.current == nullptr || channel.maximum == nullptr ||
        channel.startMarker == nullptr || channel.maximumMarker == nullptr)
        return;
    // Kept so eventFilter can repeat this placing with the same start after a layout change.
    channel.placed = true;
    channel.start = start;
    QWidget* parent = channel.startMarker->parentWidget();
    // The bar's top in the marker's parent: the start marker is centred vertically on this edge,
    // and the maximum marker on the bar's bottom edge.
    const int top = channel.current->mapTo(parent, QPoint(0, 0)).y();
    put(channel.startMarker, VolumeMarkerLeft(*channel.current, *channel.startMarker, start),
        top - channel.startMarker->height() / 2);
    // Takes its value from the maximum bar but its x from the current bar's handle geometry, so
    // both markers run along one bar.
    put(channel.maximumMarker,
        VolumeMarkerLeft(*channel.current, *channel.maximumMarker, channel.maximum->position()),
        top + channel.current->height() - channel.maximumMarker->height() / 2);
}

bool VolumeMarkers::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Move && event->type() != QEvent::Resize)
        return false;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].current == watched && channels_[i].placed)
            place(static_cast<int>(i), channels_[i].start);
    }
    // Never consumes the event, so the bar still handles its own move and resize.
    return false;
}

} // namespace kdsp
