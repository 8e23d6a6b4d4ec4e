/*
 * Keeps the output section's automatic/manual mode and what follows from it: which controls are
 * enabled, the curve colour, and the equaliser-pass and EQ Reset buttons. manual_ and eqPassState_
 * are the section's own record. Clicks commit through the model, while showManual and showEqPass
 * only display values and store them unsent. Each mode change passes through chooseAutoManual, so
 * the greying and the curve colour follow it.
 */
#include "app/console/output_section.h"

#include "app/controls/control_looks.h"
#include "model/addresses.h"

namespace kdsp {

namespace {

using Look = BitmapButton::Look;

} // namespace

OutputSection::OutputSection(ParameterModel& model, const ControlBindings& bindings,
                             ValuePresenter& values)
    : model_(model), bindings_(bindings), values_(values) {}

int OutputSection::chooseAutoManual(const BitmapButton* button) {
    // Any button other than manualMode counts as automatic.
    const bool manual = button == controls().graph.manualMode;
    // The mode not chosen is dimmed, not shown up.
    controls().graph.manualMode->setLook(manual ? Look::Down : Look::Dim);
    controls().graph.autoMode->setLook(manual ? Look::Dim : Look::Down);
    manual_ = manual;
    setOutputEditing(manual_);
    updateCurveColour();
    return manual ? 1 : 0;
}

void OutputSection::autoManualClicked(const BitmapButton* button) {
    // The committed value is 1 for manual and 0 for automatic.
    model_.commitValue(address::OutputManual, chooseAutoManual(button));
}

void OutputSection::showManual(bool manual) {
    values_.storeUnsent(
        address::OutputManual,
        chooseAutoManual(manual ? controls().graph.manualMode : controls().graph.autoMode));
}

int OutputSection::selectOutputMode(const BitmapButton* button) {
    PressInGroup(bindings_.outputModeButtons, button);
    return button == bindings_.outputModeButtons[1] ? 1 : 0;
}

void OutputSection::updateCurveColour() {
    // Curves are grey only in automatic mode while the main view page is shown.
    const bool grey = !manual_ && model_.selection().CurrentView.page == PageMain;
    curveColour_ = CurveColour(grey);
}

void OutputSection::showPass(int page, int value) {
    auto* pass = controls().graph.eqPass;
    ShowTwoState(pass, value);
    // The pass state is kept per page, so EQ Reset can check the page the pass button currently
    // stands for.
    eqPassState_[static_cast<std::size_t>(page)] = value;
    controls().graph.passLabel->setVisible(value != 0);
}

void OutputSection::eqPassClicked() {
    auto* button = controls().graph.eqPass;
    // The button flips: 1 goes to 0, and any other state goes to 1.
    const int value = button->state() == 1 ? 0 : 1;
    // The page comes from the button's tag, clamped into 0..PageCount-1 before it indexes
    // eqPassState_.
    showPass(std::clamp(pageOf(button->tag()), 0, PageCount - 1), value);
    model_.commitValue(button->tag(), value);
    updateEqResetButton();
}

void OutputSection::showEqPass(int page) {
    // The dynamic equaliser and the auxiliary page have no pass slot.
    auto* pass = controls().graph.eqPass;
    // The pass button is retagged to the slot just before the page's first band slot,
    // FirstBandSlot[page] - 1.
    pass->setTag(makeTag(page, FirstBandSlot[static_cast<std::size_t>(page)] - 1));
    const bool none = page == PageDeq || page == PageAux;
    // Those two pages always show the pass as off, whatever is stored.
    showPass(page, !none && model_.viewValues().value(pass->tag()) != 0 ? 1 : 0);
}

void OutputSection::setOutputEditing(bool enabled) {
    // Covers main-page slots 0 through 70; slots without a bar are skipped.
    for (int slot = 0; slot <= 70; ++slot) {
        const Tag tag = makeTag(PageMain, slot);
        if (TrackBar* bar = bindings_.bar(tag))
            bar->setEnabled(enabled);
    }
    const WindowControls& c = controls();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             c.graph.autoMode, bindings_.outputModeButtons[0], bindings_.outputModeButtons[1]})
        widget->setEnabled(enabled);
    // An output sheet built later is set when it shows the console's values.
    if (c.built(sheet::Output)) {
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 c.pages.leftMute, c.pages.rightMute, c.pages.rightDelayBar, c.pages.outputMix,
                 c.pages.outputLimiter, c.pages.outputCrossover, c.pages.outputBands,
                 c.pages.outputStrip.pan})
            widget->setEnabled(enabled);
    }
    auto* copy = controls().graph.channelLinkGroup;
    auto* pass = controls().graph.passGroup;
    // The copy and pass groups change only when the current view page is PageMain or above;
    // otherwise they keep their state.
    if (model_.selection().CurrentViewPage >= PageMain) {
        copy->setEnabled(enabled);
        pass->setEnabled(enabled);
    }
    // Called last, so the reset button sees the pass group's new enabled state.
    updateEqResetButton();
}

void OutputSection::updateEqResetButton() {
    auto* passButton = controls().graph.eqPass;
    const int passPage = std::clamp(pageOf(passButton->tag()), 0, PageCount - 1);
    // EQ Reset is enabled only when the pass is off for the pass button's page and the pass group
    // is not force-disabled.
    controls().graph.eqReset->setEnabled(
        eqPassState_[static_cast<std::size_t>(passPage)] == 0 &&
        // Only a greyed output section counts, not the editing
        // areas closed while a download runs.
        !controls().graph.passGroup->testAttribute(Qt::WA_ForceDisabled));
}

} // namespace kdsp
