#pragma once

class QWidget;

namespace kdsp::build {

// The small buttons of the title strip: undo (UndoBtn), redo (RedoBtn),
// the A/B tunings (SlotABtn, SlotBBtn) and compare (CompareBtn). Captions
// are Chinese with the English as the other caption, like every tool
// button.
QWidget* WorkflowButtons(QWidget* strip);

} // namespace kdsp::build
