#include "app/editors/band_editor.h"

#include "model/value_scales.h"

namespace kdsp {

using Look = BitmapButton::Look;

BandEditor::BandEditor(ParameterModel& model, const ControlBindings& bindings,
                       ValuePresenter& values, EditFocus& focus, std::function<void()> redraw)
    : model_(model), bindings_(bindings), values_(values), focus_(focus),
      redraw_(std::move(redraw)) {}

void BandEditor::showType(const ComboBox* box) {
    const Tag tag = box->tag();
    const int type = std::max(box->itemIndex(), 0);
    Control* first = bindings_.companion(tag, 0);
    if (dynamic_cast<BitmapButton*>(first) != nullptr)
        pressTypeTrigger(bindings_.companion(tag, std::min(type, 2)));
    else if (dynamic_cast<StyledLabel*>(first) != nullptr)
        highlightTypeLetter(bindings_.companion(tag, std::min(type, 3)));
}

void BandEditor::typeChanged(ComboBox* box) {
    showType(box);
    const Tag tag = box->tag();
    const int type = std::max(box->itemIndex(), 0);
    model_.commitValue(tag, type);
    if (Bindings().at(tag).companionKind != CompanionKind::TriggerButtons)
        followQSlot(tag, type);
    values_.setLastEdit({tag, type});
}

void BandEditor::followQSlot(Tag typeTag, int type) {
    // The Q edit shows the Q slot of the new type.
    const Tag qSlot = typeTag + (type <= 1 ? BandQPeaking : BandQShelf);
    if (auto* q = dynamic_cast<Edit*>(bindings_.control(qSlot))) {
        focus_.active = q;
        values_.show(q, EditAction::Set, ValueOrigin::Store, model_.viewValues().value(qSlot));
    }
}

void BandEditor::typeLetterClicked(StyledLabel* letter) {
    auto* box = dynamic_cast<ComboBox*>(bindings_.control(letter->tag()));
    if (box == nullptr)
        return;
    box->setItemIndex(letter->bandType());
    typeChanged(box);
}

void BandEditor::triggerButtonClicked(BitmapButton* button) {
    const int section = TriggerSection(bindings_.controls(), button);
    if (section < 0)
        return;
    ComboBox* box = bindings_.controls().pages.triggerBoxes[static_cast<std::size_t>(section)];
    if (dynamic_cast<ComboBox*>(bindings_.control(box->tag())) == nullptr)
        return;
    box->setItemIndex(button->tag());
    typeChanged(box);
}

void BandEditor::crossoverTypeChanged(ComboBox* box) {
    model_.commitValue(box->tag(), box->itemIndex());
    redraw_();
}

void BandEditor::highlightTypeLetter(const Control* letter) {
    if (letter == nullptr)
        return;
    const auto* typeLetter = dynamic_cast<const StyledLabel*>(letter);
    const int position = typeLetter != nullptr ? typeLetter->bandType() : 0;
    for (int i = 0; i < CompanionCount; ++i) {
        if (auto* label = dynamic_cast<StyledLabel*>(bindings_.companion(letter->tag(), i)))
            label->setHighlighted(i == position);
    }
}

void BandEditor::pressTypeTrigger(Control* trigger) {
    if (trigger == nullptr)
        return;
    const int section = TriggerSection(bindings_.controls(), trigger->asWidget());
    if (section < 0)
        return;
    ComboBox* box = bindings_.controls().pages.triggerBoxes[static_cast<std::size_t>(section)];
    for (int i = 0; i < 3; ++i) {
        if (auto* button = dynamic_cast<BitmapButton*>(bindings_.companion(box->tag(), i)))
            button->setLook(i == trigger->tag() ? Look::Down : Look::Up);
    }
}

} // namespace kdsp
