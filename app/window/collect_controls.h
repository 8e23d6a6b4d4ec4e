#pragma once

#include "app/binding/binding_registry.h"
#include "app/binding/window_controls.h"

class QWidget;

namespace kdsp {

// Takes the bound members from `bindings` by the parameter each shows and
// finds the others under `window` by their component names. A member the
// window lacks is a fault in the program: it stops at once, naming it.
WindowControls CollectWindowControls(QWidget& window, BindingRegistry& bindings);

} // namespace kdsp
