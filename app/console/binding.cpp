/*
 * Points bindings at their slots: bindControls retags the registry and readies the store, and
 * adjustBindings moves the right output channel's controls and the auxiliary gain edits to the
 * current page or tab.
 */
#include "app/console/console.h"
#include "app/window/main_window.h"

namespace kdsp {

void Console::bindControls() {
    bindings_.registry().retag();
    ResetStoreForBinding(model_.store());
}

void Console::adjustBindings() {
    const int output = model_.selection().CurrentOutputPage;
    const int rightPage = RightChannelPage(output);
    // A sheet's members are null until it is built, so each retag waits for its sheet.
    if (rightPage > 0 && controls().built(sheet::Output)) {
        window_.controls().pages.rightDelayBar->setTag(makeTag(rightPage, 10));
        window_.controls().pages.rightDelayPane->setTag(makeTag(rightPage, 10));
        window_.controls().pages.rightMute->setTag(makeTag(rightPage, 11));
    }
    if (controls().built(sheet::Aux))
        bindings_.pointAuxGains(window_.controls().pages.auxPages->currentIndex() == 1);
}

} // namespace kdsp
