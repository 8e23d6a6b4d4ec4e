#include "app/editors/volume_markers.h"

#include "app/console/control_bindings.h"

#include <QEvent>
#include <QPoint>

namespace kdsp {

namespace {

void put(MarkerImage* marker, int left, int top) {
    marker->move(left, top);
    marker->show();
    marker->raise();
}

// The x of the marker's centre in the bar's own pixels, for its left edge.
int centreInTrack(const TrackBar& track, const QWidget& marker, int left) {
    const QPoint inParent(left + marker.width() / 2, 0);
    return track.mapFrom(marker.parentWidget(), inParent).x();
}

} // namespace

int VolumeMarkerLeft(const TrackBar& track, const QWidget& marker, int position) {
    const QPoint handle(track.handleCentre(position), 0);
    return track.mapTo(marker.parentWidget(), handle).x() - marker.width() / 2;
}

int VolumeMarkerPosition(const TrackBar& track, const QWidget& marker, int left) {
    return track.positionNearest(centreInTrack(track, marker, left));
}

QString VolumeMarkerTrackName(const QWidget& marker) {
    return QStringLiteral("Sys") + marker.objectName().left(3) + QStringLiteral("NormalVolBar");
}

VolumeMarkers::VolumeMarkers(const ControlBindings& bindings) {
    const char* names[] = {"Mus", "Mic", "Eff"};
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const QString stem = QString::fromLatin1(names[i]);
        Channel& channel = channels_[i];
        channel.current = bindings.find<TrackBar>("Sys" + stem + "NormalVolBar");
        channel.start = bindings.find<TrackBar>("Sys" + stem + "StartVolBar");
        channel.maximum = bindings.find<TrackBar>("Sys" + stem + "MaxVolBar");
        channel.startMarker = bindings.find<MarkerImage>(stem + "StartImage");
        channel.maximumMarker = bindings.find<MarkerImage>(stem + "MaxImage");
        if (channel.current != nullptr)
            channel.current->installEventFilter(this);
    }
}

void VolumeMarkers::place(int index) {
    if (index < 0 || index >= static_cast<int>(channels_.size()))
        return;
    Channel& channel = channels_[static_cast<std::size_t>(index)];
    if (channel.current == nullptr || channel.start == nullptr || channel.maximum == nullptr ||
        channel.startMarker == nullptr || channel.maximumMarker == nullptr)
        return;
    channel.placed = true;
    QWidget* parent = channel.startMarker->parentWidget();
    const int top = channel.current->mapTo(parent, QPoint(0, 0)).y();
    put(channel.startMarker,
        VolumeMarkerLeft(*channel.current, *channel.startMarker, channel.start->position()),
        top - channel.startMarker->height() / 2);
    put(channel.maximumMarker,
        VolumeMarkerLeft(*channel.current, *channel.maximumMarker, channel.maximum->position()),
        top + channel.current->height() - channel.maximumMarker->height() / 2);
}

bool VolumeMarkers::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Move && event->type() != QEvent::Resize)
        return false;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].current == watched && channels_[i].placed)
            place(static_cast<int>(i));
    }
    return false;
}

} // namespace kdsp
