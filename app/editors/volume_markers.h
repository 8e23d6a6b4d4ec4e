#pragma once

#include "app/binding/window_controls.h"

#include <QObject>
#include <array>

class QWidget;

namespace kdsp {

class MarkerImage;
class TrackBar;

// The left edge, in `marker`'s parent, at which a volume marker stands for
// `position`: centred over the handle its channel's current-volume bar
// `track` shows at that position, wherever the layout put the bar.
// Dragging reads the position back through VolumeMarkerPosition.
int VolumeMarkerLeft(const TrackBar& track, const QWidget& marker, int position);
int VolumeMarkerPosition(const TrackBar& track, const QWidget& marker, int left);

// The current-volume bar a marker runs along (system.volume.max.music.marker
// runs along system.volume.music); nullptr for a widget that is no volume
// marker.
const TrackBar* VolumeMarkerTrack(const WindowControls& controls, const QWidget* marker);

// The start and maximum markers of the three volume channels (music,
// microphone, effect), drawn along each channel's current-volume bar: the
// start marker on its upper edge, the maximum marker on its lower edge.
// They show from the first placing on and follow the bar when the layout
// moves it.
class VolumeMarkers : public QObject {
    Q_OBJECT
public:
    explicit VolumeMarkers(const WindowControls& controls);

    // Places channel `channel`'s markers at start volume `start` and its
    // maximum bar's position. The start volume is the model's: its bar is
    // on a sheet that may not be built.
    void place(int channel, int start);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Channel {
        TrackBar* current = nullptr;
        TrackBar* maximum = nullptr;
        MarkerImage* startMarker = nullptr;
        MarkerImage* maximumMarker = nullptr;
        int start = 0;
        bool placed = false;
    };
    std::array<Channel, 3> channels_{};
};

} // namespace kdsp
