#pragma once

#include "app/binding/control_bindings.h"
#include "app/binding/edit_focus.h"
#include "app/binding/value_presenter.h"
#include "model/parameter_model.h"

#include <functional>

namespace kdsp {

// The band-type controls of the equalisers: the type boxes with their type
// letters or trigger buttons, the Q edit that follows the type, and the
// crossover type boxes.
class BandEditor {
public:
    // `redraw` asks for the curves to be drawn again.
    BandEditor(ParameterModel& model, const ControlBindings& bindings, ValuePresenter& values,
               EditFocus& focus, std::function<void()> redraw);

    // The user chose a type in the box: its letters or triggers follow, the
    // type is committed and the Q edit shows the Q slot of the new type.
    void typeChanged(ChoiceBinding& type);
    // The user clicked the letter or trigger button of `choice`.
    void choose(ChoiceBinding& type, int choice);
    void crossoverTypeChanged(ComboBox* box);

private:
    void followQSlot(Tag typeTag, int type);

    ParameterModel& model_;
    const ControlBindings& bindings_;
    ValuePresenter& values_;
    EditFocus& focus_;
    std::function<void()> redraw_;
};

} // namespace kdsp
