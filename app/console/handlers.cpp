#include "app/console/console.h"
#include "app/controls/control_looks.h"
#include "app/window/band_strip.h"
#include "app/window/main_window.h"
#include "model/addresses.h"
#include "model/value_scales.h"

#include <QScrollBar>

namespace kdsp {

void Console::barChanged(const BarBinding& bar) {
    if (const auto edit = values_.showEdit(bar.readout(), EditAction::Set, bar.bar().position()))
        model_.commitValue(edit->tag, edit->value);
    // Arrow keys and the wheel stop acting on an edit chosen before, when
    // the user moved the bar.
    focus_.clear();
}

void Console::gainBarChanged(const EditBinding& edit) {
    // The edit that stands for the slot now: the auxiliary page's gains
    // follow the tab shown.
    const TrackBar* bar = edit.gainBar();
    Edit* shown = bindings_.edit(bar->tag());
    if (shown == nullptr)
        return;
    focus_.active = shown;
    if (const auto value = values_.showEdit(shown, EditAction::Set, bar->position()))
        model_.commitValue(value->tag, value->value);
}

void Console::sourceBoxChanged(ComboBox* box) {
    model_.commitValue(box->tag(), box->itemIndex());
    if (box == controls().pages.inputBox)
        system_.inputSourceChanged(box);
}

void Console::twoStateClicked(TwoStateBinding& button) {
    model_.commitValue(button.button().tag(), button.toggle());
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
