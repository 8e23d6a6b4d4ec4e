/*
 * Shows stored values in each kind of binding and spreads a binding's view tag to its controls.
 * Each apply writes with the control's signals blocked, so the handlers connected through
 * onCommitted do not fire. setTag stores the tag and then calls tagControls, which reaches the
 * primary control and its companions.
 */
#include "app/binding/control_binding.h"

#include <algorithm>

namespace kdsp {

void ControlBinding::setTag(Tag tag) {
    tag_ = tag;
    tagControls(tag);
}

void BarBinding::apply(int value) {
    // The blocker lasts until the function returns, which covers the single setPosition call.
    const QSignalBlocker quiet(&bar_);
    bar_.setPosition(value);
}

void BarBinding::tagControls(Tag tag) {
    bar_.setTag(tag);
    if (readout_ != nullptr)
        readout_->setTag(tag);
}

void ChoiceBinding::apply(int value) {
    {
        // The inner scope ends the box's blocker before showChoice, which updates the companion
        // binding through its own apply.
        const QSignalBlocker quiet(&box_);
        box_.setItemIndex(value);
    }
    showChoice();
}

void ChoiceBinding::showChoice() {
    if (choices_ != nullptr)
        choices_->apply(std::max(box_.itemIndex(), 0));
}

void ChoiceBinding::tagControls(Tag tag) {
    box_.setTag(tag);
    if (choices_ != nullptr)
        choices_->setTag(tag);
}

void EditBinding::apply(int value) {
    if (gainBar_ == nullptr)
        return;
    const QSignalBlocker quiet(gainBar_);
    gainBar_->setPosition(value);
}

void EditBinding::setReadout(Edit* readout) {
    readout_ = readout;
    // A read-out added after bind() takes the current tag now; later setTag calls reach it through
    // tagControls.
    if (readout_ != nullptr)
        readout_->setTag(tag());
}

void EditBinding::tagControls(Tag tag) {
    edit_.setTag(tag);
    if (gainBar_ != nullptr)
        gainBar_->setTag(tag);
    if (readout_ != nullptr)
        readout_->setTag(tag);
}

void TwoStateBinding::apply(int value) {
    // For example, 5 and -1 both show as 1; only 0 shows as 0.
    const int shown = value == 0 ? 0 : 1;
    const QSignalBlocker quiet(&button_);
    if (phaseFaces_ != nullptr)
        ShowPhase(&button_, *phaseFaces_, shown);
    else
        ShowTwoState(&button_, shown);
}

int TwoStateBinding::toggle() {
    return phaseFaces_ != nullptr ? TogglePhase(&button_, *phaseFaces_) : ToggleTwoState(&button_);
}

TypeLetterBinding::TypeLetterBinding(std::array<StyledLabel*, 4> letters)
    : ControlBinding(Kind), letters_(letters) {
    // Letter i holds band type i; apply and onCommitted both rely on this.
    for (std::size_t i = 0; i < letters_.size(); ++i)
        letters_[i]->setBandType(static_cast<int>(i));
}

void TypeLetterBinding::apply(int value) {
    // For example, 7 highlights letter 3; a negative value matches no letter, so none is
    // highlighted.
    const int shown = std::min(value, static_cast<int>(letters_.size()) - 1);
    for (StyledLabel* letter : letters_)
        letter->setHighlighted(letter->bandType() == shown);
}

void TypeLetterBinding::tagControls(Tag tag) {
    for (StyledLabel* letter : letters_)
        letter->setTag(tag);
}

TriggerBinding::TriggerBinding(std::array<BitmapButton*, 3> buttons)
    : ControlBinding(Kind), buttons_(buttons) {
    // These tags are trigger numbers, not view tags, which is why tagControls leaves the buttons
    // alone.
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setTag(static_cast<int>(i));
}

void TriggerBinding::apply(int value) {
    // For example, 5 presses button 2; a negative value leaves every button up.
    const int pressed = std::min(value, static_cast<int>(buttons_.size()) - 1);
    for (BitmapButton* button : buttons_)
        button->setLook(button->tag() == pressed ? BitmapButton::Look::Down
                                                 : BitmapButton::Look::Up);
}

} // namespace kdsp
