#pragma once

#include "app/controls/inputs.h"

#include <QString>

namespace kdsp {

// Which numeric edit the arrows, the wheel and typed text act on.
struct EditFocus {
    Edit* active = nullptr; // nullptr: none chosen
    // The edit shown as chosen before `active`; its shade is the lighter one.
    Edit* previous = nullptr;
    // The text put back when typed text cannot be used.
    QString lastGoodText;
    // The wheel steps `active` (a click on an edit gives it the wheel, a tab
    // takes it away).
    bool wheel = false;

    void clear() { active = nullptr; }
};

} // namespace kdsp
