#pragma once

#include "app/console/control_bindings.h"
#include "app/console/edit_focus.h"
#include "app/console/value_presenter.h"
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

    // The user chose a type in `box`: its letters or triggers follow, the
    // type is committed and the Q edit shows the Q slot of the new type.
    void typeChanged(ComboBox* box);
    void typeLetterClicked(StyledLabel* letter);
    void triggerButtonClicked(BitmapButton* button);
    void crossoverTypeChanged(ComboBox* box);

    // The letters or trigger buttons beside `box` show its type; nothing is
    // committed.
    void showType(const ComboBox* box);

private:
    void highlightTypeLetter(const Control* letter);
    void pressTypeTrigger(Control* trigger);
    void followQSlot(Tag typeTag, int type);

    ParameterModel& model_;
    const ControlBindings& bindings_;
    ValuePresenter& values_;
    EditFocus& focus_;
    std::function<void()> redraw_;
};

} // namespace kdsp
