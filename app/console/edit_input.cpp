/*
 * Handles mouse and spin-button input on the numeric edits through the shared EditFocus. Clicks
 * and spin buttons choose the active edit, then applyTypedText parses its text and hands the value
 * to the presenter. lastGoodText is the text put back when parsing fails, so it is refreshed
 * whenever the active edit changes or a parse succeeds.
 */
#include "app/console/edit_input.h"

#include "model/value_scales.h"

namespace kdsp {

EditInput::EditInput(const ControlBindings& bindings, ValuePresenter& values, EditFocus& focus,
                     Prompter& prompter)
    : bindings_(bindings), values_(values), focus_(focus), prompter_(prompter) {}

void EditInput::setActive(Edit* edit) {
    // The active edit is never null; the placeholder stands in, and applyTypedText ignores it.
    focus_.active = edit != nullptr ? edit : focus_.placeholder;
}

void EditInput::clicked(Edit* edit) {
    // The edit bound to the clicked edit's tag becomes active, not necessarily the clicked one.
    auto* bound = dynamic_cast<Edit*>(bindings_.control(edit->tag()));
    if (bound != nullptr) {
        focus_.wheel = true;
        focus_.active = bound;
        bound->setFocus();
        focus_.lastGoodText = bound->text();
    }
    // This runs even when no bound edit was found, and then acts on whichever edit was already
    // active.
    applyTypedText(ActionSet, ValueOrigin::Canonical);
}

void EditInput::spinClicked(SpinButtons* spin, int action) {
    Control* bound = bindings_.control(spin->tag());
    if (auto* edit = dynamic_cast<Edit*>(bound)) {
        // A garbled text is then put back to this edit's own last text.
        if (edit != focus_.active)
            focus_.lastGoodText = edit->text();
        focus_.active = edit;
        edit->setFocus();
        applyTypedText(action, ValueOrigin::Edit);
    } else if (auto* bar = dynamic_cast<TrackBar*>(bound)) {
        // A bar moves exactly one position per click: +1 for step up, -1 for any other action.
        bar->setPosition(bar->position() + (action == ActionStepUp ? 1 : -1));
    }
}

void EditInput::applyTypedText(int action, ValueOrigin origin) {
    Edit* edit = focus_.active;
    // A greyed edit (automatic mode, a locked console) keeps its value
    // whatever the wheel, the arrows or a spin button say.
    if (edit == nullptr || edit == focus_.placeholder || !edit->isEnabled())
        return;
    QString digits;
    for (QChar c : edit->text()) {
        if (c == QLatin1Char('-') || c == QLatin1Char('.') ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            digits.append(c);
    }
    bool ok = !digits.isEmpty();
    const double number = ok ? digits.toDouble(&ok) : 0.0;
    if (ok && edit->valueKind() == ValueKind::None) {
        prompter_.showMessage("error");
        ok = false;
    }
    if (!ok) {
        edit->setText(focus_.lastGoodText);
        return;
    }
    values_.show(edit, action, origin, ParseValue(edit->valueKind(), number));
    // The text is saved after show, so it is the text the presenter left in the edit.
    focus_.lastGoodText = edit->text();
}

} // namespace kdsp
