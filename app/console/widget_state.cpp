/*
 * Turns console clicks and edit focus into button looks, page choices in the model's selection,
 * and enabled states. Tab groups go through SelectInGroup and button groups through PressInGroup,
 * while single pairs get their Down/Up or Down/Dim looks set directly. Several methods return the
 * chosen value as 0 or 1. Companion controls are reached by tag and index through the bindings.
 * highlightBand also scrolls the shown page's band strip, and setOutputEditing ends by recomputing
 * the EQ reset button, which depends on the pass group state it may have just changed.
 */
#include "app/console/console.h"
#include "app/console/control_looks.h"
#include "app/window/band_strip.h"
#include "app/window/main_window.h"
#include "model/address_resolution.h"

namespace kdsp {

namespace {

using Look = BitmapButton::Look;

} // namespace

// Records the tab's tag as the current view type before selectView runs, so selectView already
// sees it.
int Console::selectViewTab(ToolButton* tab) {
    SelectInGroup(bindings_.viewSelectors, tab);
    currentViewType_ = tab->tag();
    return selectView(tab->tag());
}

int Console::togglePhase(BitmapButton* button) {
    return TogglePhase(button, *window_.controls().hidden.phasePictures);
}

// Returns 1 when the manual button was clicked and 0 for the other; the clicked one looks Down and
// its partner Dim.
int Console::selectAutoManual(const BitmapButton* button) {
    const bool manual = button == window_.controls().graph.manualMode;
    window_.controls().graph.manualMode->setLook(manual ? Look::Down : Look::Dim);
    window_.controls().graph.autoMode->setLook(manual ? Look::Dim : Look::Down);
    return manual ? 1 : 0;
}

int Console::selectOutputMode(const BitmapButton* button) {
    PressInGroup(bindings_.outputModeButtons, button);
    // Only the second button of the group gives 1; any other button gives 0.
    return button == bindings_.outputModeButtons[1] ? 1 : 0;
}

// The button's own state, 0 or 1, sets the looks of the pair it belongs to: the zero button is
// Down for 0, the one button for 1. A button in none of the listed pairs changes no look, but its
// state is still returned.
int Console::showOptionPair(const BitmapButton* button) {
    const int value = button->state();
    const WindowControls& c = window_.controls();
    for (const auto& [zero, one] :
         {c.settings.volumePerMode, c.settings.keyLock, c.settings.lrIndependent,
          c.settings.userManager, c.pages.remote}) {
        if (button != zero && button != one)
            continue;
        zero->setLook(value == 0 ? Look::Down : Look::Up);
        one->setLook(value == 1 ? Look::Down : Look::Up);
        break;
    }
    return value;
}

int Console::selectLinkButton(const BitmapButton* button) {
    PressInGroup(bindings_.linkButtons, button);
    return button == bindings_.linkButtons[1] ? 1 : 0;
}

// Stores the connection state; while connected the link button is Down and its caption names the
// disconnect command, otherwise the unlink button is Down.
void Console::showLinkButtons(bool connected) {
    auto* link = window_.controls().tabs.link;
    auto* unlink = window_.controls().tabs.unlink;
    const bool chinese = language_ == Language::Chinese;
    linkConnected_ = connected;
    link->setLook(connected ? Look::Down : Look::Up);
    unlink->setLook(connected ? Look::Up : Look::Down);
    if (connected)
        link->setCaption(chinese ? QStringLiteral("断开") : QStringLiteral("Unlink"));
    else
        link->setCaption(chinese ? QStringLiteral("联机") : QStringLiteral("link"));
}

void Console::highlightTypeLetter(const Control* letter) {
    if (letter == nullptr)
        return;
    const auto* typeLetter = dynamic_cast<const StyledLabel*>(letter);
    // A letter that is not a StyledLabel counts as band type 0. Only the companion at that index
    // is highlighted: band type 2 highlights companion 2 and clears the rest.
    const int position = typeLetter != nullptr ? typeLetter->bandType() : 0;
    for (int i = 0; i < CompanionCount; ++i) {
        if (auto* label = dynamic_cast<StyledLabel*>(bindings_.companion(letter->tag(), i)))
            label->setHighlighted(i == position);
    }
}

void Console::pressTypeTrigger(Control* trigger) {
    if (trigger == nullptr)
        return;
    // A negative section means the control is not one of the trigger buttons.
    const int section = TriggerSection(window_.controls(), trigger->asWidget());
    if (section < 0)
        return;
    ComboBox* box = window_.controls().pages.triggerBoxes[static_cast<std::size_t>(section)];
    // The section's combo box has three trigger companions; the one whose index equals the
    // trigger's tag looks Down, the other two Up.
    for (int i = 0; i < 3; ++i) {
        if (auto* button = dynamic_cast<BitmapButton*>(bindings_.companion(box->tag(), i)))
            button->setLook(i == trigger->tag() ? Look::Down : Look::Up);
    }
}

void Console::selectEffectTab(ToolButton* tab) {
    SelectInGroup(bindings_.effectSelectors, tab);
    const int pages[] = {PageEcho, PageEcho2, PageReverb};
    // The tag is clamped to 0..2 before indexing, so a tag of 5 picks PageReverb and -1 picks
    // PageEcho.
    model_.selection().CurrentEffectPage = pages[std::clamp(tab->tag(), 0, 2)];
}

void Console::selectHintTab(ToolButton* tab) {
    SelectInGroup(bindings_.hintSelectors, tab);
    const int index = std::clamp(tab->tag(), 0, 3);
    // Tags 0..2 map to PageHint, PageHint+1 and PageHint+2; tag 3, or anything above after the
    // clamp, keeps PageHint and shows the hint mode page instead.
    model_.selection().CurrentHintPage = index < 3 ? PageHint + index : PageHint;
    window_.controls().pages.hintModePage->setVisible(index == 3);
}

void Console::highlightBand(Control* c, int sheet) {
    // Nothing happens while loading or for any control that is not an edit.
    if (flags_.loading || c->kind() != ControlKind::Edit)
        return;
    const int band = BandOfTag(c->tag()) / 256;
    selectedBand_[static_cast<std::size_t>(sheet)] = band;
    // Labels and shades are redone only when focus moved to another edit; previousEdit_ then
    // catches up, so further calls for the same edit skip this block.
    if (activeEdit_ != previousEdit_) {
        // On sheet 2 the reverb page has its own number labels; only the label whose index equals
        // the band is made opaque.
        const bool reverb = sheet == 2 && model_.selection().CurrentEffectPage == PageReverb;
        const std::vector<StyledLabel*>& labels =
            reverb ? bindings_.reverbNumberLabels
                   : bindings_.numberLabels[static_cast<std::size_t>(sheet)];
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i]->setOpaque(static_cast<int>(i) == band);
        if (activeEdit_ != nullptr && bindings_.isPrimary(activeEdit_))
            activeEdit_->setShade(Edit::Shade::Active);
        if (previousEdit_ != nullptr && bindings_.isPrimary(previousEdit_))
            previousEdit_->setShade(Edit::Shade::Previous);
        previousEdit_ = activeEdit_;
    }
    // Keep the chosen band inside the strip's window: the bands it shows
    // whole at its present size.
    const WindowControls::Pages& pages = window_.controls().pages;
    const WindowControls::PannedStrip* strips[] = {&pages.musicStrip, &pages.micStrip, nullptr,
                                                   &pages.outputStrip};
    const int shown = window_.pageArea()->currentIndex();
    // Index 2 has no strip and indexes above 3 have none either; those return here.
    if (shown != 0 && shown != 1 && shown != 3)
        return;
    const auto& strip = *strips[shown];
    ScrollBar* pan = strip.pan;
    // Never below 1. Example: position 2 with a window of 5 shows bands 2..6; band 8 moves the
    // position to 4, band 1 moves it to 1, and band 4 leaves it at 2.
    const int window = std::max(1, strip.box->viewport()->width() / build::BandColumnWidth);
    int position = pan->value();
    if (band >= position + window)
        position = band - window + 1;
    else if (band < position)
        position = band;
    pan->setValue(position);
}

void Console::setOutputEditing(bool enabled) {
    // For slots 0..70 of the main page, the control and its first companion are enabled or
    // disabled when they are track bars.
    for (int slot = 0; slot <= 70; ++slot) {
        const Tag tag = makeTag(PageMain, slot);
        for (Control* control : {bindings_.control(tag), bindings_.companion(tag, 0)}) {
            if (control != nullptr && control->kind() == ControlKind::TrackBar)
                control->asWidget()->setEnabled(enabled);
        }
    }
    const WindowControls& c = window_.controls();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             c.graph.autoMode, bindings_.outputModeButtons[0], bindings_.outputModeButtons[1],
             c.pages.leftMute, c.pages.rightMute, c.pages.rightDelayBar, c.pages.outputMix,
             c.pages.outputLimiter, c.pages.outputCrossover, c.pages.outputBands,
             c.pages.outputStrip.pan})
        widget->setEnabled(enabled);
    auto* copy = window_.controls().graph.copyGroup;
    auto* pass = window_.controls().graph.passGroup;
    // The copy and pass groups follow only while the current view page is PageMain or above;
    // otherwise they keep their state.
    if (model_.selection().CurrentViewPage >= PageMain) {
        copy->setEnabled(enabled);
        pass->setEnabled(enabled);
    }
    // Must come last: the reset button reads the pass group's enabled state set just above.
    updateEqResetButton();
}

void Console::updateEqResetButton() {
    auto* passButton = window_.controls().graph.eqPass;
    // The pass button's page, clamped into the state table's range, picks which pass state counts;
    // reset is enabled only when that state is 0 and the pass group is enabled.
    const int passPage = std::clamp(pageOf(passButton->tag()), 0, PageCount - 1);
    window_.controls().graph.eqReset->setEnabled(eqPassState_[static_cast<std::size_t>(passPage)] ==
                                                     0 &&
                                                 window_.controls().graph.passGroup->isEnabled());
}

} // namespace kdsp
