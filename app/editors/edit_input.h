#pragma once

#include "app/binding/control_bindings.h"
#include "app/binding/edit_focus.h"
#include "app/binding/value_presenter.h"
#include "model/bilingual.h"
#include "presets/prompter.h"

namespace kdsp {

// What becomes of an edit's text once read: the user's value, committed, or
// the same value made canonical and stored without sending.
enum class TypedText { Commit, MakeCanonical };

// Clicks, spin buttons and typed text on the numeric edits: which edit the
// arrows and the wheel act on, and how its text becomes a value.
class EditInput {
public:
    // `language` is the console's: the reason a text is refused is told in it.
    EditInput(ParameterModel& model, const ControlBindings& bindings, ValuePresenter& values,
              EditFocus& focus, Prompter& prompter, const Language& language);

    // `edit` becomes the active edit; nullptr chooses none.
    void setActive(Edit* edit);
    // The edit bound to `edit`'s tag becomes the active edit with the wheel
    // on it; its text is made canonical and stored, not sent.
    void clicked(Edit* edit);
    // A spin button steps its edit, or moves its bar one position.
    void spinClicked(SpinButtons* spin, EditAction action);
    // Turns the active edit's text into a value (EditAction::Set) or steps it. The
    // text is read as the command-line tool reads values: a number with or
    // without the kind's unit and a "k" for thousands ("12k", "1.2kHz",
    // "3.4dB"), or a list item. A text it refuses puts the last good text
    // back and says why in a tooltip at the edit.
    void applyTypedText(EditAction action, TypedText use);

private:
    void refused(Edit* edit, const QString& typed);

    ParameterModel& model_;
    const ControlBindings& bindings_;
    ValuePresenter& values_;
    EditFocus& focus_;
    Prompter& prompter_;
    const Language& language_;
};

} // namespace kdsp
