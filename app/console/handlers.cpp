#include "app/console/console.h"
#include "app/controls/control_looks.h"
#include "app/window/band_strip.h"
#include "app/window/main_window.h"
#include "model/addresses.h"
#include "model/value_scales.h"

#include <QScrollBar>

namespace kdsp {

void Console::barChanged(TrackBar* bar) {
    auto* pane = dynamic_cast<StatusPane*>(bindings_.readout(bar->tag()));
    if (const auto edit = values_.showEdit(pane, EditAction::Set, bar->position()))
        model_.commitValue(edit->tag, edit->value);
    // Arrow keys and the wheel stop acting on an edit chosen before, when
    // the user moved the bar.
    focus_.clear();
}

void Console::gainBarChanged(TrackBar* bar) {
    auto* edit = dynamic_cast<Edit*>(bindings_.control(bar->tag()));
    if (edit == nullptr)
        return;
    focus_.active = edit;
    if (const auto shown = values_.showEdit(edit, EditAction::Set, bar->position()))
        model_.commitValue(shown->tag, shown->value);
}

void Console::sourceBoxChanged(ComboBox* box) {
    model_.commitValue(box->tag(), box->itemIndex());
    if (box == controls().pages.inputBox)
        system_.inputSourceChanged(box);
}

void Console::phaseClicked(BitmapButton* button) {
    model_.commitValue(button->tag(), TogglePhase(button, phaseFaces_));
}

void Console::muteClicked(BitmapButton* button) {
    model_.commitValue(button->tag(), ToggleTwoState(button));
}

void Console::eqResetClicked() {
    model_.resetEq(model_.selection().CurrentView.page);
    views_.reselect();
    emit redrawRequested();
}

void Console::autoManualClicked(BitmapButton* button) {
    output_.autoManualClicked(button);
    emit redrawRequested();
}

void Console::singDiscoClicked(BitmapButton* button) {
    const int value = output_.selectOutputMode(button);
    model_.commitValue(address::OutputMode, value);
    model_.selection().OutputModeOffset = value;
    views_.reselect();
    emit redrawRequested();
}

void Console::panBarMoved(ScrollBox* box, int position) {
    box->horizontalScrollBar()->setValue(position * build::BandColumnWidth);
}

} // namespace kdsp
