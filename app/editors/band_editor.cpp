/*
 * Commits the equaliser band-type and crossover-type boxes to the model. After a band type
 * changes, the focus and display move to the Q slot that fits the new type. choose sets the box
 * index and then follows the same path a user's pick does.
 */
#include "app/editors/band_editor.h"

#include "model/value_scales.h"

namespace kdsp {

BandEditor::BandEditor(ParameterModel& model, const ControlBindings& bindings,
                       ValuePresenter& values, EditFocus& focus, std::function<void()> redraw)
    : model_(model), bindings_(bindings), values_(values), focus_(focus),
      redraw_(std::move(redraw)) {}

void BandEditor::typeChanged(ChoiceBinding& type) {
    type.showChoice();
    const Tag tag = type.box().tag();
    // With no item selected, the index is -1, and 0 is committed in its place.
    const int chosen = std::max(type.box().itemIndex(), 0);
    model_.commitValue(tag, chosen);
    // A trigger has no Q.
    if (type.choices() == nullptr || type.choices()->kind() != BindingKind::Triggers)
        followQSlot(tag, chosen);
    values_.setLastEdit({tag, chosen});
}

void BandEditor::followQSlot(Tag typeTag, int type) {
    // The Q edit shows the Q slot of the new type.
    const Tag qSlot = typeTag + (type <= 1 ? BandQPeaking : BandQShelf);
    if (Edit* q = bindings_.edit(qSlot)) {
        focus_.active = q;
        // The stored value is shown without being committed. When no edit is bound to the slot,
        // the focus stays where it was.
        values_.show(q, EditAction::Set, ValueOrigin::Store, model_.viewValues().value(qSlot));
    }
}

void BandEditor::choose(ChoiceBinding& type, int choice) {
    type.box().setItemIndex(choice);
    typeChanged(type);
}

void BandEditor::crossoverTypeChanged(ComboBox* box) {
    model_.commitValue(box->tag(), box->itemIndex());
    // The box's index is committed as it stands, and then the curves are drawn again.
    redraw_();
}

} // namespace kdsp
