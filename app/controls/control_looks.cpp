/*
 * Drives the look of bitmap and tool buttons from a value. A two-state button's state and look
 * always move together through ShowTwoState, and a phase button also swaps its pictures. The
 * toggles read the current state, flip it and show the result. The group helpers mark one member
 * and reset all the others.
 */
#include "app/controls/control_looks.h"

namespace kdsp {

namespace {

using Look = BitmapButton::Look;

// Any state other than 1 counts as off, so toggling a button in an unexpected state gives 1.
int valueOf(const BitmapButton* button) {
    return button->state() == 1 ? 1 : 0;
}

} // namespace

void ShowTwoState(BitmapButton* button, int value) {
    button->setState(value);
    button->setLook(value != 0 ? Look::Down : Look::Up);
}

void ShowPhase(BitmapButton* button, const PhaseFaces& faces, int value) {
    button->setCaption(QString());
    button->setPictures(faces.normal, faces.inverted);
    ShowTwoState(button, value);
}

int ToggleTwoState(BitmapButton* button) {
    const int value = 1 - valueOf(button);
    ShowTwoState(button, value);
    return value;
}

// A null button is left alone and reads as 0; ToggleTwoState has no such check.
int TogglePhase(BitmapButton* button, const PhaseFaces& faces) {
    if (button == nullptr)
        return 0;
    const int value = 1 - valueOf(button);
    ShowPhase(button, faces, value);
    return value;
}

void SelectInGroup(std::span<ToolButton* const> group, const ToolButton* selected) {
    for (ToolButton* button : group)
        button->setSelectedLook(button == selected);
}

// Each button is set up or down, so a `pressed` that is not in the group leaves every button up
// and gives -1. Example: pressed is group[2] of four, so buttons 0, 1 and 3 go up and 2 is
// returned.
int PressInGroup(std::span<BitmapButton* const> group, const Control* pressed) {
    int index = -1;
    for (std::size_t i = 0; i < group.size(); ++i) {
        group[i]->setLook(group[i] == pressed ? Look::Down : Look::Up);
        if (group[i] == pressed)
            index = static_cast<int>(i);
    }
    return index;
}

} // namespace kdsp
