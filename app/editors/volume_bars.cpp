#include "app/editors/volume_bars.h"

#include <QSignalBlocker>

namespace kdsp {

VolumeBars::VolumeBars(ParameterModel& model, const ControlBindings& bindings,
                       ValuePresenter& values)
    : model_(model), bindings_(bindings), values_(values), markers_(bindings) {}

VolumeBars::Channel VolumeBars::channelOf(const TrackBar* bar) const {
    // The bar's name says its channel and role: Sys<Mus|Mic|Eff><Normal|Start|Max>VolBar.
    const QString name = bar->objectName();
    const QString channel = name.mid(3, 3);
    const auto barOf = [this, &channel](const char* role) {
        return bindings_.find<TrackBar>(QStringLiteral("Sys") + channel +
                                        QString::fromLatin1(role) + QStringLiteral("VolBar"));
    };
    const int index = channel == QLatin1String("Mus") ? 0 : channel == QLatin1String("Mic") ? 1 : 2;
    return {index, barOf("Normal"), barOf("Start"), barOf("Max")};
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
    const int previous = bar->property("previousPosition").toInt();
    // The current volume rises one step per change; it may fall any amount.
    if (bar == channel.current && bar->position() > previous) {
        const QSignalBlocker quiet(bar);
        bar->setPosition(previous + 1);
    }
    if ((bar == channel.current || bar == channel.start) &&
        bar->position() > channel.maximum->position()) {
        const QSignalBlocker quiet(bar);
        bar->setPosition(channel.maximum->position());
    } else if (bar == channel.maximum) {
        for (TrackBar* below : {channel.start, channel.current}) {
            if (below->position() > channel.maximum->position())
                below->setPosition(channel.maximum->position());
        }
    }
}

void VolumeBars::showPosition(TrackBar* bar, const Channel& channel) {
    const int position = bar->position();
    if (auto* pane = dynamic_cast<StatusPane*>(bindings_.readout(bar->tag())))
        pane->setCaption(QString::number(position));
    bar->setProperty("previousPosition", position);
    markers_.place(channel.index);
    if (bar != channel.current) {
        const char* labels[] = {"musLabel", "micLabel", "EffLabel"};
        find<StyledLabel>(labels[channel.index])->setCaption(QString::number(position));
    }
}

} // namespace kdsp
