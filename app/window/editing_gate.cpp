/*
 * Stores the locked and busy flags and, after each change, applies open() to the page area, the
 * graph frame and image, the settings pages and the access-code edit.
 */
#include "app/window/editing_gate.h"

#include "app/controls/containers.h"
#include "app/controls/graph_image.h"
#include "app/controls/inputs.h"
#include "app/window/main_window.h"

namespace kdsp {

void EditingGate::setLocked(bool locked) {
    locked_ = locked;
    apply();
}

void EditingGate::setBusy(bool busy) {
    busy_ = busy;
    apply();
}

void EditingGate::apply() {
    const WindowControls& c = window_.controls();
    // The casts give the braced list a single element type, QWidget*.
    for (QWidget* area :
         {static_cast<QWidget*>(c.pages.area), c.graph.frame,
          static_cast<QWidget*>(c.settings.pages), static_cast<QWidget*>(c.graph.image)})
        area->setEnabled(open());
    // The access codes reveal pages: typing goes to the unlock panel.
    c.title.accessEdit->setEnabled(open());
}

} // namespace kdsp
