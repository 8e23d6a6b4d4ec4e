#pragma once

#include <QObject>
#include <functional>
#include <optional>

namespace kdsp {

class ControlBindings;
class EditorCues;
class MainWindow;
class ToolButton;

// The access-code box on the title strip: a double click on the link label
// opens it, and Enter compares its text with the three codes that reveal
// the hidden hint page (with one or all four of its sub-tabs) and the
// auxiliary start-volume page. Nothing of it is stored between runs.
class AccessCodes : public QObject {
    Q_OBJECT
public:
    // `selectTab` chooses a page tab as a click does.
    AccessCodes(MainWindow& window, const ControlBindings& bindings, const EditorCues& cues,
                std::function<void(ToolButton*)> selectTab);

    // The code typed into the box, as Enter in it does.
    void enter(const QString& code);

private:
    void open();
    // The access-code label and edit in the title strip.
    void showEntry(bool shown);
    // The hint sheet's sub-tabs as the last hint code allows, once the
    // sheet is built.
    void showHintAccess();

    MainWindow& window_;
    const ControlBindings& bindings_;
    std::function<void(ToolButton*)> selectTab_;
    // Whether the last hint code entered was the full one; none yet.
    std::optional<bool> fullHint_;
};

} // namespace kdsp
