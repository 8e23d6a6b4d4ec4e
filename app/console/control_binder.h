#pragma once

#include "app/console/control_bindings.h"
#include "app/console/edit_focus.h"
#include "app/console/value_presenter.h"
#include "app/controls/control_looks.h"
#include "model/parameter_model.h"

namespace kdsp {

class BandEditor;
class VolumeBars;

// Puts stored values into the controls, one way per control kind. The
// control's signals are blocked while it changes, so no user handler runs
// and nothing is committed; the looks a handler would set (read-outs, type
// letters and triggers, pressed buttons) are set here. A value the control
// cannot show as it is (a bar's range, a two-state button's 0 or 1) is
// stored back as shown, unsent.
class ControlBinder {
public:
    // Phase buttons take their faces from `phaseFaces`.
    ControlBinder(ParameterModel& model, const ControlBindings& bindings, ValuePresenter& values,
                  BandEditor& bands, VolumeBars& volumes, const EditFocus& focus,
                  const PhaseFaces& phaseFaces);

    // Shows the view value of `tag` in the control bound to it.
    void applySlot(Tag tag);

    void applyBar(TrackBar* bar, int value);
    void applyTwoState(BitmapButton* button, int value);
    void applyChoice(ComboBox* box, int value);
    void applyEdit(Edit* edit, int value);

private:
    bool isVolumeBar(const TrackBar* bar) const;

    ParameterModel& model_;
    const ControlBindings& bindings_;
    ValuePresenter& values_;
    BandEditor& bands_;
    VolumeBars& volumes_;
    const EditFocus& focus_;
    const PhaseFaces& phaseFaces_;
};

} // namespace kdsp
