#pragma once

#include "model/bilingual.h"

#include <QObject>
#include <functional>

namespace kdsp {

class ControlBindings;
class EditInput;
class ModeBoxes;
class ParameterModel;
class ToolButton;
struct EditFocus;

// The moments of the console its editors act on.
class EditorCues : public QObject {
    Q_OBJECT
signals:
    // The shared panel is about to stand for another channel or page: text
    // typed into an edit and not yet committed is committed now, to the
    // channel it was typed for.
    void viewChanging();
    // Typed text is to be committed before another action.
    void typingEnds();
    // A download (or an upload that ends like one) has been shown in every
    // control.
    void downloadShown();
    // Sheet `sheet` of the page area has been built, shows the console's
    // values and its controls have their handlers.
    void sheetBuilt(int sheet);
};

// What the editors use of the console, handed over by it; each editor takes
// only the parts it needs.
struct EditorParts {
    ParameterModel& model;
    const ControlBindings& bindings;
    EditFocus& focus;
    EditInput& edits;
    ModeBoxes& modes;
    // The console language, as it changes.
    const Language& language;
    const EditorCues& cues;
    // Chooses a page tab as a click on it does.
    std::function<void(ToolButton* tab)> selectTab;
    // Every page, then the current view again: after the whole image changed.
    std::function<void()> showWholeImage;
};

} // namespace kdsp
