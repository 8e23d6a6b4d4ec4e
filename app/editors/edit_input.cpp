/*
 * Turns clicks, spin buttons and typed text on numeric edits into values. focus_ holds the active
 * edit and its last accepted text; clicked and spinClicked set both. applyTypedText parses the
 * active edit's text with ParseValueText. It then either shows the value in canonical form through
 * values_ without sending it, or lets values_ apply the step and commits the result to the model.
 * A refused text puts lastGoodText back, and refused explains why in a tooltip.
 */
#include "app/editors/edit_input.h"

#include "app/qt_text.h"
#include "model/value_scales.h"
#include "model/value_text.h"

#include <QToolTip>

namespace kdsp {

EditInput::EditInput(ParameterModel& model, const ControlBindings& bindings, ValuePresenter& values,
                     EditFocus& focus, Prompter& prompter, const Language& language)
    : model_(model), bindings_(bindings), values_(values), focus_(focus), prompter_(prompter),
      language_(language) {}

void EditInput::setActive(Edit* edit) {
    focus_.active = edit;
}

void EditInput::clicked(Edit* edit) {
    // The edit bound to the tag can differ from the clicked widget. When none is bound, the focus
    // stays as it was, and the earlier active edit is parsed.
    Edit* bound = bindings_.edit(edit->tag());
    if (bound != nullptr) {
        focus_.wheel = true;
        focus_.active = bound;
        bound->setFocus();
        focus_.lastGoodText = bound->text();
    }
    // MakeCanonical stores without sending, so a click alone sends nothing to the box.
    applyTypedText(EditAction::Set, TypedText::MakeCanonical);
}

void EditInput::spinClicked(SpinButtons* spin, EditAction action) {
    if (Edit* edit = bindings_.edit(spin->tag())) {
        // A garbled text is then put back to this edit's own last text.
        if (edit != focus_.active)
            focus_.lastGoodText = edit->text();
        focus_.active = edit;
        edit->setFocus();
        applyTypedText(action, TypedText::Commit);
    } else if (TrackBar* bar = bindings_.bar(spin->tag())) {
        // When no edit is bound, only the bar moves, by one position, and focus_ is left
        // untouched.
        bar->setPosition(bar->position() + (action == EditAction::StepUp ? 1 : -1));
    }
}

void EditInput::applyTypedText(EditAction action, TypedText use) {
    Edit* edit = focus_.active;
    // A greyed edit (automatic mode, a locked console) keeps its value
    // whatever the wheel, the arrows or a spin button say.
    if (edit == nullptr || !edit->isEnabled())
        return;
    if (edit->valueKind() == ValueKind::None) {
        prompter_.showMessage("error");
        edit->setText(focus_.lastGoodText);
        return;
    }
    const QString typed = edit->text();
    // Whitespace is trimmed before parsing, so " 3.4dB " is read as "3.4dB".
    const std::optional<int> index =
        ParseValueText(edit->valueKind(), typed.trimmed().toStdString());
    if (!index) {
        edit->setText(focus_.lastGoodText);
        refused(edit, typed);
        return;
    }
    if (use == TypedText::MakeCanonical)
        values_.show(edit, action, ValueOrigin::Canonical, *index);
    else if (const auto shown = values_.showEdit(edit, action, *index))
        model_.commitValue(shown->tag, shown->value);
    // This runs after the presenter has rewritten the edit, so it saves the shown canonical text
    // rather than the typed one.
    focus_.lastGoodText = edit->text();
}

void EditInput::refused(Edit* edit, const QString& typed) {
    const std::string_view unit = UnitOf(edit->valueKind());
    // The example given is lastGoodText, which is the text already put back. The note about the
    // unit appears only for kinds that have a unit.
    const QString reason =
        language_ == Language::Chinese
            ? QStringLiteral("无法识别 \"%1\"。请输入数值%2，例如 %3")
                  .arg(typed, unit.empty() ? QString() : QStringLiteral("(单位可省略)"),
                       focus_.lastGoodText)
            : QStringLiteral("\"%1\" is not a value here. Type a number%2, such as %3")
                  .arg(typed,
                       unit.empty() ? QString() : QStringLiteral(" with or without its unit"),
                       focus_.lastGoodText);
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), reason, edit);
}

} // namespace kdsp
