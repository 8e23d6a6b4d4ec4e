#pragma once

#include "app/binding/control_bindings.h"
#include "app/binding/value_presenter.h"
#include "app/editors/volume_markers.h"
#include "model/parameter_model.h"

namespace kdsp {

// The current, start and maximum volume bars of the music, microphone and
// effect channels, with their read-outs, labels and markers.
class VolumeBars {
public:
    VolumeBars(ParameterModel& model, const ControlBindings& bindings, ValuePresenter& values);

    // The user moved `bar`: the current volume rises one step per change and
    // none passes the maximum; the position shows and is committed.
    void moved(TrackBar* bar);
    // `bar` stands at a stored position: it shows and is stored, unsent.
    void applied(TrackBar* bar);
    // Every channel's markers show the model's volumes again: a start
    // volume reported while its sheet is not built.
    void placeMarkers();

private:
    struct Channel {
        int index = 0; // 0 music, 1 microphone, 2 effect
        TrackBar* current = nullptr;
        TrackBar* start = nullptr;
        TrackBar* maximum = nullptr;
    };
    Channel channelOf(const TrackBar* bar) const;
    // The channel's start volume: its bar's, or the model's while its sheet
    // is not built.
    int startVolume(int channel) const;
    void commitStart(int channel, int position);
    void keepInRange(TrackBar* bar, const Channel& channel);
    void showPosition(TrackBar* bar, const Channel& channel);
    const WindowControls& controls() const { return bindings_.controls(); }

    ParameterModel& model_;
    const ControlBindings& bindings_;
    ValuePresenter& values_;
    VolumeMarkers markers_;
};

} // namespace kdsp
