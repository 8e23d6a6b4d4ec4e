/*
 * Fills the system, hint and auxiliary mode boxes with names from the name source. It keeps each
 * box's name edit and the one-click mode buttons in step with the store. Until setNameSource is
 * called, every name comes back empty. fill shows the stored modes, and rebuild refills after a
 * store while keeping the box's chosen item.
 */
#include "app/editors/mode_boxes.h"

#include "model/addresses.h"
#include "presets/mode_texts.h"

#include <array>

namespace kdsp {

ModeBoxes::ModeBoxes(const ControlBindings& bindings, const ParameterStore& store)
    : bindings_(bindings), store_(store), modeName_([](int, int) { return std::string(); }) {}

void ModeBoxes::setNameSource(std::function<std::string(int, int)> source) {
    modeName_ = std::move(source);
}

// Every group holding this box gets the chosen name, and its store button, where there is one, is
// enabled again.
void ModeBoxes::showChosenName(ComboBox* box) {
    for (const WindowControls::ModeGroup& group : controls().settings.modes) {
        if (box != group.box)
            continue;
        group.name->setText(QString::fromStdString(
            NameFromItem(box->itemIndex(), box->currentText().toStdString())));
        if (group.store != nullptr)
            group.store->setEnabled(true);
    }
}

void ModeBoxes::fillBox(ComboBox* box, int list, int selected) {
    std::array<std::string, ModesPerList> names;
    // Asks the name source for all ModesPerList names of the list; ModeItems turns them into the
    // box's items.
    for (int i = 0; i < ModesPerList; ++i)
        names[static_cast<std::size_t>(i)] = modeName_(list, i);
    box->clear();
    for (const std::string& item : ModeItems(names))
        box->addItem(QString::fromStdString(item));
    box->setItemIndex(ModeBoxSelection(selected));
    showChosenName(box);
}

void ModeBoxes::fill() {
    const auto& modes = controls().settings.modes;
    // The system group is used without a null check; only the hint and auxiliary boxes are
    // checked.
    fillBox(modes[0].box, 0, CurrentMode(store_, ModeList::System));
    // The hint and auxiliary pages' boxes once their sheets are built; each
    // choice of a page fills them again.
    for (const WindowControls::ModeGroup& group : {modes[1], modes[2]}) {
        if (group.box != nullptr)
            fillBox(group.box, 1, CurrentMode(store_, ModeList::Hint));
    }
    // The system group's store button is enabled here without a check, as its box is.
    modes[0].store->setEnabled(true);
    showFactoryModeButtons();
}

void ModeBoxes::rebuild(int list) {
    // The mode just stored stays chosen, under its new name.
    const auto& modes = controls().settings.modes;
    if (list == 0) {
        fillBox(modes[0].box, 0, modes[0].box->itemIndex());
        return;
    }
    // Both boxes of the hint list are filled alike.
    ComboBox* chosen = modes[1].box != nullptr ? modes[1].box : modes[2].box;
    if (chosen == nullptr)
        return;
    const int selected = chosen->itemIndex();
    for (const WindowControls::ModeGroup& group : {modes[1], modes[2]}) {
        if (group.box != nullptr)
            fillBox(group.box, 1, selected);
    }
}

void ModeBoxes::showFactoryModeButtons() {
    // Each button's caption and look are derived from the stored system mode.
    const auto buttons = UserModeButtons(store_.value(address::SystemMode));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        BitmapButton* button = bindings_.factoryModeButtons[i];
        button->setCaption(QString::fromStdString(buttons[i].caption));
        button->setLook(buttons[i].look == ButtonLook::Pressed    ? BitmapButton::Look::Down
                        : buttons[i].look == ButtonLook::Disabled ? BitmapButton::Look::Dim
                                                                  : BitmapButton::Look::Up);
    }
}

} // namespace kdsp
