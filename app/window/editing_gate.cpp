#include "app/window/editing_gate.h"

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
    for (const char* name : {"FormPageItem", "AdvPanel1", "AdvPageControl1", "Image1"})
        if (auto* area = window_.control<QWidget>(QString::fromLatin1(name)))
            area->setEnabled(open());
}

} // namespace kdsp
