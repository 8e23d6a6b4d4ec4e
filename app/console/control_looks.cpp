/*
 * Sets button looks directly. It toggles a two-state bitmap button, gives a phase button new faces
 * before toggling it, and marks one member of a tool-button or bitmap-button group.
 */
#include "app/console/control_looks.h"

namespace kdsp {

namespace {

using Look = BitmapButton::Look;

} // namespace

int ToggleTwoState(Control* control) {
    auto* button = dynamic_cast<BitmapButton*>(control);
    // Controls that are not bitmap buttons are left untouched and report 0.
    if (button == nullptr)
        return 0;
    // State 1 goes to 0; any other state, including 0, goes to 1.
    const int value = button->state() == 1 ? 0 : 1;
    button->setState(value);
    button->setLook(value != 0 ? Look::Down : Look::Up);
    return value;
}

int TogglePhase(BitmapButton* button, const BitmapButton& faces) {
    if (button == nullptr)
        return 0;
    // The caption is cleared so that only the copied up and down pictures show.
    button->setCaption(QString());
    button->setPictures(faces.upPicture(), faces.downPicture());
    return ToggleTwoState(button);
}

void SelectInGroup(std::span<ToolButton* const> group, const ToolButton* selected) {
    for (ToolButton* button : group)
        button->setSelectedLook(button == selected);
}

int PressInGroup(std::span<BitmapButton* const> group, const Control* pressed) {
    // If `pressed` is not in the group, every button shows up and -1 is returned.
    int index = -1;
    for (std::size_t i = 0; i < group.size(); ++i) {
        group[i]->setLook(group[i] == pressed ? Look::Down : Look::Up);
        if (group[i] == pressed)
            index = static_cast<int>(i);
    }
    return index;
}

} // namespace kdsp
