#pragma once

#include "app/binding/control_bindings.h"
#include "app/binding/value_presenter.h"
#include "model/parameter_model.h"

namespace kdsp {

class VolumeBars;

// Puts stored values into the controls through their bindings, which block
// the controls' signals, so no user handler runs and nothing is committed;
// the looks a handler would set (read-outs, type letters and triggers,
// pressed buttons) follow. A value the control cannot show as it is (a
// bar's range, a two-state button's 0 or 1) is stored back as shown,
// unsent.
class ControlBinder {
public:
    ControlBinder(ParameterModel& model, const ControlBindings& bindings, ValuePresenter& values,
                  VolumeBars& volumes);

    // Shows the view value of `tag` in the control bound to it.
    void applySlot(Tag tag);

private:
    ParameterModel& model_;
    const ControlBindings& bindings_;
    ValuePresenter& values_;
    VolumeBars& volumes_;
};

} // namespace kdsp
