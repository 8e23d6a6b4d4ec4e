#pragma once

#include "app/controls/buttons.h"

#include <QIcon>
#include <span>

namespace kdsp {

// Looks of controls that need nothing but the controls themselves.

// A two-state bitmap button holds `value` (0 or 1) and shows pressed while
// on.
void ShowTwoState(BitmapButton* button, int value);

// The two faces of a phase button: normal (0) and inverted (1).
struct PhaseFaces {
    QIcon normal;
    QIcon inverted;
};

// ShowTwoState for a phase button, which shows its value by face.
void ShowPhase(BitmapButton* button, const PhaseFaces& faces, int value);

// Flips a two-state bitmap button, which shows pressed while on. Returns
// the new value.
int ToggleTwoState(BitmapButton* button);

// ToggleTwoState for a phase button.
int TogglePhase(BitmapButton* button, const PhaseFaces& faces);

// Of a group of tool buttons, `selected` looks chosen and the others not.
void SelectInGroup(std::span<ToolButton* const> group, const ToolButton* selected);

// Of a group of bitmap buttons, `pressed` is down and the others up.
// Returns its index in the group, or -1.
int PressInGroup(std::span<BitmapButton* const> group, const Control* pressed);

} // namespace kdsp
