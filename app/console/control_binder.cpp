/*
 * Pushes one slot's view value into the control bound to it, taking a path chosen by the binding's
 * kind. Bars and two-state buttons apply the value themselves, and then what they actually show
 * goes back through the value presenter. Bars on the volume page report to the volume bars instead
 * of to a read-out.
 */
#include "app/console/control_binder.h"

#include "app/editors/volume_bars.h"

namespace kdsp {

ControlBinder::ControlBinder(ParameterModel& model, const ControlBindings& bindings,
                             ValuePresenter& values, VolumeBars& volumes)
    : model_(model), bindings_(bindings), values_(values), volumes_(volumes) {}

void ControlBinder::applySlot(Tag tag) {
    ControlBinding* binding = bindings_.binding(tag);
    if (binding == nullptr)
        return;
    // The value comes from the model's view values, so it must be current before this runs.
    const int value = model_.viewValues().value(tag);
    switch (binding->kind()) {
    case BindingKind::Bar: {
        auto& bar = *binding->as<BarBinding>();
        bar.apply(value);
        // The read-out is refreshed from the bar's position rather than from `value`, so it shows
        // what the bar holds.
        if (pageOf(bar.bar().tag()) == PageVolume)
            volumes_.applied(&bar.bar());
        else
            values_.show(bar.readout(), EditAction::Set, ValueOrigin::Canonical,
                         bar.bar().position());
        break;
    }
    case BindingKind::TwoState: {
        auto& button = *binding->as<TwoStateBinding>();
        // The pass button stands for the page shown; the output section sets it.
        if (&button.button() == bindings_.controls().graph.eqPass)
            return;
        button.apply(value);
        // The button's resulting state is stored unsent, not the raw value.
        values_.storeUnsent(button.button().tag(), button.button().state());
        break;
    }
    case BindingKind::Choice:
    case BindingKind::TypeLetters:
    case BindingKind::Triggers:
        binding->apply(value);
        break;
    case BindingKind::Edit:
        values_.show(&binding->control(), EditAction::Set, ValueOrigin::Store, value);
        break;
    }
}

} // namespace kdsp
