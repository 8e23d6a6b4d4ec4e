#include "app/console/console.h"

namespace kdsp {

const ViewValues& Console::viewValues() const {
    return model_.viewValues();
}

bool Console::auxSecondSet() const {
    // The auxiliary page shows its second three bands unless one of the
    // first three is the chosen one.
    const std::vector<StyledLabel*>& labels = bindings_.numberLabels[6];
    for (std::size_t i = 0; i < 3 && i < labels.size(); ++i) {
        if (labels[i]->opaque())
            return false;
    }
    return true;
}

void Console::watchRepaints(QObject* receiver, std::function<void()> redraw,
                            std::function<void(Tag tag, int value)> edited) {
    connect(this, &Console::redrawRequested, receiver, std::move(redraw));
    connect(this, &Console::lastEditChanged, receiver,
            [edited = std::move(edited)](TagValue edit) { edited(edit.tag, edit.value); });
}

} // namespace kdsp
