/*
 * Redraws the console from the model. refreshView reloads the view values and pushes them into the
 * bound controls for one page or for all pages, then updates the right channel, channel choices,
 * output section and system page. showStoredValue pushes one stored value into every bound view
 * slot that resolves to it. Both run under the model's sending guard, so the control updates they
 * cause are not sent. The redraw is requested only after the guard scope ends.
 */
#include "app/console/console.h"
#include "app/console/window_language.h"
#include "app/controls/control_looks.h"
#include "app/qt_text.h"
#include "app/window/main_window.h"
#include "model/address_resolution.h"
#include "model/addresses.h"
#include "model/value_scales.h"
#include "presets/mode_texts.h"

namespace kdsp {

void Console::refreshView(int page) {
    {
        // The guard lasts until the closing brace, before redrawRequested is emitted.
        const ApplyGuard::Scope applying = model_.suppressSending();
        model_.loadViewValues();
        adjustBindings();
        ViewSelection& selection = model_.selection();
        const ViewValues& view = model_.viewValues();
        const int mode = model_.store().value(address::OutputMode);
        // A stored mode other than 0 or 1 counts as 0, because it indexes outputModeButtons, which
        // has two entries.
        selection.OutputModeOffset = mode == 0 || mode == 1 ? mode : 0;

        for (int g : ViewPages) {
            // ResetAllPages selects every view page; any other value selects only that page.
            if (page != ResetAllPages && g != page)
                continue;
            for (int s = 0; s < SlotCount[static_cast<std::size_t>(g)]; ++s)
                binder_.applySlot(makeTag(g, s));
        }
        system_.showInputLabel();
        applyRightChannel();
        views_.showChannelChoices();
        // The pass is shown here because applySlot skips the pass button.
        output_.showEqPass(selection.CurrentView.page);
        output_.showManual(view.value(address::OutputManual) != 0);
        output_.selectOutputMode(
            bindings_.outputModeButtons[static_cast<std::size_t>(selection.OutputModeOffset)]);
        applySystemPage();
    }
    emit redrawRequested();
}

void Console::applyRightChannel() {
    // The right channel's delay and mute are not on view page 8.
    const int rightPage = RightChannelPage(model_.selection().CurrentOutputPage);
    // A page of 0 or less means there is no separate right-channel page to show.
    if (rightPage <= 0)
        return;
    binder_.applySlot(makeTag(rightPage, 10));
    binder_.applySlot(makeTag(rightPage, 11));
}

void Console::applySystemPage() {
    if (controls().built(sheet::Aux))
        controls().pages.auxHintModeGroup->setVisible(HintRecallGroupVisible(model_.store()));
    system_.showSwitchPairs();
    modes_.fill();
    system_.showInputSources();
}

void Console::showStoredValue(Tag storeTag, int value) {
    const ApplyGuard::Scope applying = model_.suppressSending();
    for (int page : ViewPages) {
        for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)]; ++slot) {
            const Tag viewTag = makeTag(page, slot);
            // A store tag may be shown by several view slots, and each bound one is updated. The
            // match depends on the current selection.
            if (bindings_.control(viewTag) == nullptr ||
                ResolveStoreTag(viewTag, model_.selection(), model_.store()) != storeTag)
                continue;
            // The view value is set first, because applySlot reads it from the view values.
            model_.viewValues().setValue(viewTag, value);
            binder_.applySlot(viewTag);
        }
    }
    // The start volumes' markers are on the graph; their bars may not be.
    if (pageOf(storeTag) == PageVolume && !controls().built(sheet::Aux))
        volumes_.placeMarkers();
}

void Console::showWholeImage() {
    refreshView(ResetAllPages);
    // Reselection follows the full refresh of all pages.
    views_.reselect();
}

void Console::refreshAfterDownload() {
    showWholeImage();
    emit downloadShown();
}

} // namespace kdsp
