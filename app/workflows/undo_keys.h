#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace kdsp {

// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, anywhere in `window`,
// numeric edits included; a text edit for a name or code keeps its own
// undo of typing. Watches the whole application while it lives.
class UndoKeys : public QObject {
public:
    // `focusSink` holds the focus when no edit should; keys there are ours.
    UndoKeys(QWidget& window, const QWidget* focusSink, std::function<void()> undo,
             std::function<void()> redo);
    ~UndoKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    const QWidget* focusSink_;
    std::function<void()> undo_;
    std::function<void()> redo_;
};

} // namespace kdsp
