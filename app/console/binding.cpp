#include "app/console/console.h"
#include "app/window/main_window.h"

namespace kdsp {

void Console::bindControls() {
    bindings_.build();
    for (const auto& [name, assigned] : AssignedTags(Bindings())) {
        Control* control = bindings_.byName(QString::fromStdString(name));
        if (control == nullptr)
            continue;
        control->setTag(assigned.tag);
        if (auto* letter = dynamic_cast<StyledLabel*>(control); letter && assigned.bandType)
            letter->setBandType(*assigned.bandType);
    }
    ResetStoreForBinding(model_.store());
}

void Console::adjustBindings() {
    const int output = model_.selection().CurrentOutputPage;
    const int rightPage = RightChannelPage(output);
    if (rightPage > 0) {
        window_.controls().pages.rightDelayBar->setTag(makeTag(rightPage, 10));
        window_.controls().pages.rightDelayPane->setTag(makeTag(rightPage, 10));
        window_.controls().pages.rightMute->setTag(makeTag(rightPage, 11));
    }
    const bool secondTab = window_.controls().pages.auxPages->currentIndex() == 1;
    const auto& edits = window_.controls().pages.auxGainEdits[secondTab ? 1 : 0];
    for (std::size_t band = 0; band < AuxGainSlots.size(); ++band)
        bindings_.setControl(makeTag(PageAux, AuxGainSlots[band]), edits[band]);
}

} // namespace kdsp
