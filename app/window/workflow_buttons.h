#pragma once

class QWidget;

namespace kdsp::build {

// The small buttons of the title strip: undo (undoButton), redo (redoButton),
// the A/B tunings (tuningAButton, tuningBButton) and compare (compareButton). Captions
// are Chinese with the English as the other caption, like every tool
// button.
QWidget* WorkflowButtons(QWidget* strip);

} // namespace kdsp::build
