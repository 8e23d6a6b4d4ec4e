#include "app/console/control_binder.h"

#include "app/controls/control_looks.h"
#include "app/editors/band_editor.h"
#include "app/editors/volume_bars.h"
#include "model/value_scales.h"

#include <QSignalBlocker>

namespace kdsp {

ControlBinder::ControlBinder(ParameterModel& model, const ControlBindings& bindings,
                             ValuePresenter& values, BandEditor& bands, VolumeBars& volumes,
                             const EditFocus& focus, const PhaseFaces& phaseFaces)
    : model_(model), bindings_(bindings), values_(values), bands_(bands), volumes_(volumes),
      focus_(focus), phaseFaces_(phaseFaces) {}

void ControlBinder::applySlot(Tag tag) {
    Control* control = bindings_.control(tag);
    const int value = model_.viewValues().value(tag);
    if (auto* bar = dynamic_cast<TrackBar*>(control))
        applyBar(bar, value);
    else if (auto* button = dynamic_cast<BitmapButton*>(control))
        applyTwoState(button, value);
    else if (auto* box = dynamic_cast<ComboBox*>(control))
        applyChoice(box, value);
    else if (auto* edit = dynamic_cast<Edit*>(control))
        applyEdit(edit, value);
}

bool ControlBinder::isVolumeBar(const TrackBar* bar) const {
    return pageOf(bar->tag()) == PageVolume;
}

void ControlBinder::applyBar(TrackBar* bar, int value) {
    {
        const QSignalBlocker quiet(bar);
        bar->setPosition(value);
    }
    if (isVolumeBar(bar))
        volumes_.applied(bar);
    else if (auto* pane = dynamic_cast<StatusPane*>(bindings_.readout(bar->tag())))
        values_.show(pane, EditAction::Set, ValueOrigin::Canonical, bar->position());
}

void ControlBinder::applyTwoState(BitmapButton* button, int value) {
    // The pass button stands for the page shown; the output section sets it.
    if (button == bindings_.controls().graph.eqPass)
        return;
    const int shown = value == 0 ? 0 : 1;
    if (button->isPhaseButton())
        ShowPhase(button, phaseFaces_, shown);
    else
        ShowTwoState(button, shown);
    values_.storeUnsent(button->tag(), shown);
}

void ControlBinder::applyChoice(ComboBox* box, int value) {
    {
        const QSignalBlocker quiet(box);
        box->setItemIndex(value);
    }
    bands_.showType(box);
}

void ControlBinder::applyEdit(Edit* edit, int value) {
    values_.show(edit, EditAction::Set, ValueOrigin::Store, value);
}

} // namespace kdsp
