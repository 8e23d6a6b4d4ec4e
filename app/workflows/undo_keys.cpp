/*
 * Catches the undo and redo key combinations anywhere in one window through an application-wide
 * event filter and runs the given callbacks. For each key event it checks that the widget belongs
 * to `window` and does not type plain text, then maps the key to a command. On ShortcutOverride it
 * claims the key. The following KeyPress runs undo or redo.
 */
#include "app/workflows/undo_keys.h"

#include "app/controls/inputs.h"

#include <QApplication>
#include <QKeyEvent>

namespace kdsp {

namespace {

enum class Command { None, Undo, Redo };

Command commandOf(const QKeyEvent& key) {
    // Only Ctrl, Shift and Alt are compared, so other modifiers do not stop a match. Ctrl+Alt+Z,
    // however, matches no command.
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (modifiers == Qt::ControlModifier && key.key() == Qt::Key_Z)
        return Command::Undo;
    if ((modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && key.key() == Qt::Key_Z) ||
        (modifiers == Qt::ControlModifier && key.key() == Qt::Key_Y))
        return Command::Redo;
    return Command::None;
}

// Numeric edits carry a value kind; name and code edits carry none and undo
// their own typing. The focus sink types nothing.
bool typesText(const QWidget* focus, const QWidget* focusSink) {
    // A widget that is not an Edit types text only if it is a QLineEdit. An Edit with a value
    // kind, or the focus sink, leaves the keys to this filter.
    const auto* edit = qobject_cast<const Edit*>(focus);
    if (edit == nullptr)
        return qobject_cast<const QLineEdit*>(focus) != nullptr;
    return edit->valueKind() == ValueKind::None && edit != focusSink;
}

} // namespace

UndoKeys::UndoKeys(QWidget& window, const QWidget* focusSink, std::function<void()> undo,
                   std::function<void()> redo)
    : window_(window), focusSink_(focusSink), undo_(std::move(undo)), redo_(std::move(redo)) {
    qApp->installEventFilter(this);
}

UndoKeys::~UndoKeys() {
    qApp->removeEventFilter(this);
}

bool UndoKeys::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // Widgets in any other window, such as a dialog, keep their own key handling.
    if (target == nullptr || target->window() != &window_ || typesText(target, focusSink_))
        return false;
    const Command command = commandOf(*static_cast<QKeyEvent*>(event));
    if (command == Command::None)
        return false;
    // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress instead of a shortcut.
    // That press comes back through this filter and runs the command.
    if (!press) {
        // The key is ours, not a line edit's own undo.
        event->accept();
        return true;
    }
    (command == Command::Undo ? undo_ : redo_)();
    return true;
}

} // namespace kdsp
