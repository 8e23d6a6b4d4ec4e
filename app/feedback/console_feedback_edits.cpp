/*
 * Carries the finder's edits into the console: values are read from the model's store, and kept
 * writes become one workflow commit step.
 */
#include "app/feedback/console_feedback_edits.h"

#include "app/console/console.h"
#include "app/window/main_window.h"
#include "app/workflows/workflows.h"
#include "link/link_engine.h"

namespace kdsp {

std::int32_t ConsoleFeedbackEdits::value(Tag storeTag) const {
    return console_.model().store().value(storeTag);
}

void ConsoleFeedbackEdits::keep(std::span<const ParameterWrite> writes) {
    workflows_.commitStep(writes);
}

void ConsoleFeedbackEdits::pass(Tag storeTag, std::int32_t value) {
    const ParameterWrite write{storeTag, value};
    // The single write goes in as a one-element span, which needs no container.
    workflows_.commitPassing({&write, 1});
}

bool ConsoleFeedbackEdits::reachBox() const {
    // Both must hold: the link engine is online and the window's editing gate is open.
    return engine_.online() && window_.editingGate().open();
}

} // namespace kdsp
