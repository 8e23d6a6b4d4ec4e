#pragma once

#include "app/binding/window_controls.h"

class QWidget;

namespace kdsp {

// Finds every member under `window` by its component name. A member the
// window lacks is a fault in the program: it stops at once, naming it.
WindowControls CollectWindowControls(QWidget& window);

} // namespace kdsp
