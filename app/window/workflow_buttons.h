#pragma once

#include "app/binding/window_controls.h"

class QWidget;

namespace kdsp::build {

// The small buttons of the title strip: undo (undoButton), redo (redoButton),
// the A/B tunings (tuningAButton, tuningBButton) and compare (compareButton). Captions
// are Chinese with the English as the other caption, like every tool
// button. They go to `title`.
QWidget* WorkflowButtons(QWidget* strip, WindowControls::Title& title);

} // namespace kdsp::build
