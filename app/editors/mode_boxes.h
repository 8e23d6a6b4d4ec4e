#pragma once

#include "app/binding/control_bindings.h"
#include "model/parameter_store.h"

#include <functional>
#include <string>

namespace kdsp {

// The system page's mode boxes with their name edits, and the one-click
// mode buttons.
class ModeBoxes {
public:
    ModeBoxes(const ControlBindings& bindings, const ParameterStore& store);

    // Where the names of the box's modes come from (list 0 system, 1 hint;
    // index 0..15).
    void setNameSource(std::function<std::string(int list, int index)> source);

    // Puts the chosen mode's name into the box's name edit.
    void showChosenName(ComboBox* box);
    // Every mode box lists the names again with the stored mode chosen.
    void fill();
    // The box has stored a mode of list `list`: its mode boxes show the
    // names again, keeping the mode chosen.
    void rebuild(int list);
    // The one-click mode buttons show the recalled system mode.
    void showFactoryModeButtons();

private:
    void fillBox(ComboBox* box, int list, int selected);
    const WindowControls& controls() const { return bindings_.controls(); }

    const ControlBindings& bindings_;
    const ParameterStore& store_;
    std::function<std::string(int, int)> modeName_;
};

} // namespace kdsp
