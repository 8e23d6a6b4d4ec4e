/*
 * Connects the recall and store buttons of each mode group, and the one-click user-mode buttons,
 * to the device-mode core. Groups are taken as their sheets are built, each only once through
 * taken_. Group 0 uses the system list and the others the hint list; a group without a store
 * button only recalls. Recall passes the box's index and text, while store passes the index and
 * the typed name.
 */
#include "app/editors/mode_panel.h"

#include "app/binding/control_bindings.h"
#include "app/editors/editor_link.h"
#include "app/editors/editor_parts.h"
#include "app/editors/mode_boxes.h"
#include "app/window/main_window.h"
#include "presets/device_modes.h"
#include "presets/mode_texts.h"

namespace kdsp {

ModePanel::ModePanel(MainWindow& window, const ControlBindings& bindings, ModeBoxes& boxes,
                     DeviceModes& modes, const Language& language, EditorLink& link,
                     const EditorCues& cues)
    : window_(window), bindings_(bindings), boxes_(boxes), modes_(modes), language_(language),
      link_(link) {
    takeGroups();
    // The hint and auxiliary pages' groups come with their sheets.
    connect(&cues, &EditorCues::sheetBuilt, this, &ModePanel::takeGroups);
    const auto& userButtons = bindings.factoryModeButtons;
    for (std::size_t i = 0; i < userButtons.size(); ++i)
        connect(userButtons[i], &QPushButton::clicked, this,
                [this, i] { userModeClicked(static_cast<int>(i)); });
}

void ModePanel::takeGroups() {
    // The system sheet's group keeps the system list, the others the hint
    // list; the auxiliary page's group only recalls.
    const auto& groups = window_.controls().settings.modes;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const WindowControls::ModeGroup& group = groups[i];
        // taken_ keeps a later sheetBuilt cue from connecting a group's buttons a second time.
        if (group.box == nullptr || taken_[i])
            continue;
        taken_[i] = true;
        // The box and name pointers are captured by value in the lambdas rather than the loop's
        // group reference.
        ComboBox* modeBox = group.box;
        const ModeList list = i == 0 ? ModeList::System : ModeList::Hint;
        connect(group.recall, &QPushButton::clicked, this,
                [this, list, modeBox] { recall(list, modeBox); });
        if (group.store != nullptr) {
            Edit* name = group.name;
            connect(group.store, &QPushButton::clicked, this,
                    [this, list, modeBox, name] { store(list, modeBox, name); });
        }
    }
}

void ModePanel::recall(ModeList list, ComboBox* box) {
    modes_.recall(list, box->itemIndex(), box->currentText().toStdString(), language_);
    // Yes or No, the buttons show the system mode the store now holds.
    if (list == ModeList::System)
        boxes_.showFactoryModeButtons();
}

void ModePanel::store(ModeList list, ComboBox* box, Edit* name) {
    modes_.store(list, box->itemIndex(), name->text().toStdString(), language_);
}

void ModePanel::userModeClicked(int button) {
    BitmapButton* clicked = bindings_.factoryModeButtons[static_cast<std::size_t>(button)];
    // The action follows from the clicked button's caption together with whether the link is
    // online.
    const UserModeAction action =
        UserModeButtonAction(clicked->caption().toStdString(), link_.online());
    switch (action.kind) {
    case UserModeAction::RecallSystemMode: {
        // The mode is selected in the system box and its name shown first, so the recall reads the
        // same index and text a manual recall would.
        ComboBox* box = window_.controls().settings.modes[0].box;
        box->setItemIndex(action.modeIndex);
        boxes_.showChosenName(box);
        recall(ModeList::System, box);
        break;
    }
    case UserModeAction::ShowModeSheet:
        // The mode sheet is index 1 of the settings pages.
        window_.controls().settings.pages->setCurrentIndex(1);
        break;
    case UserModeAction::Nothing:
        break;
    }
}

} // namespace kdsp
