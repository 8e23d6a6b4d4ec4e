/*
 * Fills the three mode combo boxes from names given by a callback, and keeps the name edit and
 * save button beside each box in step. The first box lists list 0. The second and third both list
 * list 1 and are rebuilt together with one shared selection. Until setNameSource is called, every
 * mode name is an empty string.
 */
#include "app/console/mode_boxes.h"

#include "presets/mode_texts.h"

#include <array>

namespace kdsp {

ModeBoxes::ModeBoxes(const ControlBindings& bindings, const ParameterStore& store)
    : bindings_(bindings), store_(store), modeName_([](int, int) { return std::string(); }) {}

void ModeBoxes::setNameSource(std::function<std::string(int, int)> source) {
    modeName_ = std::move(source);
}

void ModeBoxes::showChosenName(ComboBox* box) {
    // Each row ties a box to the edit that shows its chosen name and to its save button; the third
    // box has no save button.
    const struct {
        const char* box;
        const char* name;
        const char* store;
    } parts[] = {{"SysModeBox", "PresetModeEdit", "SysSaveModeBtn"},
                 {"SysMode2Box", "PresetMode2Edit", "SysSave2ModeBtn"},
                 {"SysMode3Box", "PresetMode3Edit", nullptr}};
    for (const auto& part : parts) {
        // A box that matches no row changes nothing.
        if (box->objectName() != QLatin1String(part.box))
            continue;
        find<Edit>(part.name)->setText(QString::fromStdString(
            NameFromItem(box->itemIndex(), box->currentText().toStdString())));
        if (part.store != nullptr)
            find<BitmapButton>(part.store)->setEnabled(true);
    }
}

void ModeBoxes::fillBox(const char* name, int list, int selected) {
    auto* box = find<ComboBox>(name);
    std::array<std::string, ModesPerList> names;
    for (int i = 0; i < ModesPerList; ++i)
        names[static_cast<std::size_t>(i)] = modeName_(list, i);
    box->clear();
    for (const std::string& item : ModeItems(names))
        box->addItem(QString::fromStdString(item));
    // `selected` is a stored mode number, which ModeBoxSelection turns into an item index.
    box->setItemIndex(ModeBoxSelection(selected));
    // This runs after the selection is set, so the edit shows the newly chosen name.
    showChosenName(box);
}

void ModeBoxes::fill() {
    fillBox("SysModeBox", 0, CurrentMode(store_, ModeList::System));
    fillBox("SysMode2Box", 1, CurrentMode(store_, ModeList::Hint));
    fillBox("SysMode3Box", 1, CurrentMode(store_, ModeList::Hint));
    find<BitmapButton>("SysSaveModeBtn")->setEnabled(true);
    showFactoryModeButtons();
}

void ModeBoxes::rebuild(int list) {
    // The mode just stored stays chosen, under its new name.
    if (list == 0) {
        // The index is read before fillBox clears the box, and then restored.
        fillBox("SysModeBox", 0, find<ComboBox>("SysModeBox")->itemIndex());
        return;
    }
    // The second box's selection is used for both hint boxes, so the third box follows the second.
    const int selected = find<ComboBox>("SysMode2Box")->itemIndex();
    fillBox("SysMode2Box", 1, selected);
    fillBox("SysMode3Box", 1, selected);
}

void ModeBoxes::showFactoryModeButtons() {
    // The value of system page slot 2 decides the captions and looks; result i sets factory mode
    // button i.
    const auto buttons = UserModeButtons(store_.value(PageSystem, 2));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        BitmapButton* button = bindings_.factoryModeButtons[i];
        button->setCaption(QString::fromStdString(buttons[i].caption));
        button->setLook(buttons[i].look == ButtonLook::Pressed    ? BitmapButton::Look::Down
                        : buttons[i].look == ButtonLook::Disabled ? BitmapButton::Look::Dim
                                                                  : BitmapButton::Look::Up);
    }
}

} // namespace kdsp
