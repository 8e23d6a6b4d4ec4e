#pragma once

#include "app/console/control_bindings.h"
#include "app/console/edit_focus.h"
#include "app/console/value_presenter.h"
#include "presets/prompter.h"

namespace kdsp {

// Clicks, spin buttons and typed text on the numeric edits: which edit the
// arrows and the wheel act on, and how its text becomes a value.
class EditInput {
public:
    EditInput(const ControlBindings& bindings, ValuePresenter& values, EditFocus& focus,
              Prompter& prompter);

    // `edit`, or the placeholder for nullptr, becomes the active edit.
    void setActive(Edit* edit);
    // The edit bound to `edit`'s tag becomes the active edit with the wheel
    // on it; its text is made canonical and stored, not sent.
    void clicked(Edit* edit);
    // A spin button steps its edit, or moves its bar one position.
    void spinClicked(SpinButtons* spin, int action);
    // Turns the active edit's text into a value (ActionSet) or steps it. A
    // text that is no number puts the last good text back.
    void applyTypedText(int action, ValueOrigin origin);

private:
    const ControlBindings& bindings_;
    ValuePresenter& values_;
    EditFocus& focus_;
    Prompter& prompter_;
};

} // namespace kdsp
