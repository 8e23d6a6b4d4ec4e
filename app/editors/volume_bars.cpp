/*
 * Keeps each channel's current, start and maximum bars in range of one another, and shows their
 * positions in read-outs, value labels and start markers. moved limits, shows and commits a user
 * move; applied shows a stored position and stores it unsent. Each bar records the position last
 * shown in a previousPosition property, which the one-step rise check reads. While a start bar is
 * not built, the start volume comes from the model, clamped to the parameter's range.
 */
#include "app/editors/volume_bars.h"

#include "model/parameter_catalogue.h"

#include <QSignalBlocker>
#include <algorithm>

namespace kdsp {

namespace {

// The start volumes by channel: music, microphone, effect.
const Parameter& startParameter(int channel) {
    // Looked up once, on first use; channel 0, 1 and 2 pick music, microphone and effect.
    static const std::array<const Parameter*, 3> parameters = {
        Parameters().find("system.volume.start.music"),
        Parameters().find("system.volume.start.mic"),
        Parameters().find("system.volume.start.effect")};
    return *parameters[static_cast<std::size_t>(channel)];
}

} // namespace

VolumeBars::VolumeBars(ParameterModel& model, const ControlBindings& bindings,
                       ValuePresenter& values)
    : model_(model), bindings_(bindings), values_(values), markers_(bindings.controls()) {}

VolumeBars::Channel VolumeBars::channelOf(const TrackBar* bar) const {
    // The channel (music, microphone, effect) whose current, start or
    // maximum volume the bar is.
    const auto& volumes = controls().settings.volumes;
    std::size_t index = 0;
    // A bar found in no channel ends the search at the last channel.
    while (index + 1 < volumes.size() && bar != volumes[index].current &&
           bar != volumes[index].start && bar != volumes[index].maximum)
        ++index;
    const WindowControls::VolumeChannel& channel = volumes[index];
    return {static_cast<int>(index), channel.current, channel.start, channel.maximum};
}

int VolumeBars::startVolume(int channel) const {
    // A built start bar's position takes precedence over the model's value.
    if (const TrackBar* bar = controls().settings.volumes[static_cast<std::size_t>(channel)].start)
        return bar->position();
    const Parameter& start = startParameter(channel);
    const int stored = model_.store().value(model_.resolveStoreTag(start.viewTag));
    // For example, with a range of 0 to 30 a stored 45 gives 30.
    return std::clamp(stored, start.lower, start.upper);
}

void VolumeBars::commitStart(int channel, int position) {
    model_.commitValue(startParameter(channel).viewTag, position);
    // Stands in for the start bar when it is not built: the value is committed, the marker moves
    // and the channel's value label shows it.
    markers_.place(channel, position);
    controls().settings.volumes[static_cast<std::size_t>(channel)].value->setCaption(
        QString::number(position));
}

void VolumeBars::placeMarkers() {
    for (int channel = 0; channel < 3; ++channel)
        markers_.place(channel, startVolume(channel));
}

void VolumeBars::moved(TrackBar* bar) {
    const Channel channel = channelOf(bar);
    keepInRange(bar, channel);
    showPosition(bar, channel);
    model_.commitValue(bar->tag(), bar->position());
}

void VolumeBars::applied(TrackBar* bar) {
    showPosition(bar, channelOf(bar));
    values_.storeUnsent(bar->tag(), bar->position());
}

void VolumeBars::keepInRange(TrackBar* bar, const Channel& channel) {
    // Reads as 0 before showPosition has recorded a position.
    const int previous = bar->property("previousPosition").toInt();
    // The current volume rises one step per change; it may fall any amount.
    if (bar == channel.current && bar->position() > previous) {
        const QSignalBlocker quiet(bar);
        // Signals are blocked so the correction emits no change; for example, a jump from 10 to 14
        // lands at 11.
        bar->setPosition(previous + 1);
    }
    if ((bar == channel.current || bar == channel.start) &&
        bar->position() > channel.maximum->position()) {
        const QSignalBlocker quiet(bar);
        bar->setPosition(channel.maximum->position());
    } else if (bar == channel.maximum) {
        const int maximum = channel.maximum->position();
        // A start bar not built yet: its volume falls as the bar would.
        if (channel.start == nullptr && startVolume(channel.index) > maximum)
            commitStart(channel.index, maximum);
        for (TrackBar* below : {channel.start, channel.current}) {
            if (below != nullptr && below->position() > maximum)
                below->setPosition(maximum);
        }
    }
}

void VolumeBars::showPosition(TrackBar* bar, const Channel& channel) {
    const int position = bar->position();
    if (Control* readout = bindings_.readout(bar->tag()))
        readout->setCaption(QString::number(position));
    // Recorded for the next rise check in keepInRange.
    bar->setProperty("previousPosition", position);
    // The marker always shows the start volume, whichever of the three bars moved.
    markers_.place(channel.index, startVolume(channel.index));
    // The value label takes start or maximum positions, never the current volume.
    if (bar != channel.current)
        controls().settings.volumes[static_cast<std::size_t>(channel.index)].value->setCaption(
            QString::number(position));
}

} // namespace kdsp
