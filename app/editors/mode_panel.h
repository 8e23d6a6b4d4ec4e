#pragma once

#include "link/link_texts.h"
#include "model/bilingual.h"

#include <QObject>
#include <array>

namespace kdsp {

class ComboBox;
class ControlBindings;
class DeviceModes;
class EditorCues;
class Edit;
class EditorLink;
class MainWindow;
class ModeBoxes;

// The device-mode panels: recall of the mode chosen in a mode box and store
// of the current settings under the name typed beside it, each after its
// question, for the system list (main settings) and the hint list (hint
// page, and the extra recall group of the auxiliary page); and the
// one-click user-mode buttons of the main settings sheet.
class ModePanel : public QObject {
    Q_OBJECT
public:
    // `boxes` show the names of the box's modes; `language` is the console's.
    ModePanel(MainWindow& window, const ControlBindings& bindings, ModeBoxes& boxes,
              DeviceModes& modes, const Language& language, EditorLink& link,
              const EditorCues& cues);

private:
    // The buttons of the mode groups built so far, each group once.
    void takeGroups();
    void recall(ModeList list, ComboBox* box);
    void store(ModeList list, ComboBox* box, Edit* name);
    void userModeClicked(int button);

    MainWindow& window_;
    const ControlBindings& bindings_;
    ModeBoxes& boxes_;
    DeviceModes& modes_;
    const Language& language_;
    EditorLink& link_;
    std::array<bool, 3> taken_{};
};

} // namespace kdsp
