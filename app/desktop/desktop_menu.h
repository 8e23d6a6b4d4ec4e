#pragma once

#include "model/bilingual.h"

#include <QObject>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMenu;

namespace kdsp {

class MainWindow;
class PresetFileActions;

// The title strip's file menu and the window's keys for it: Open (Ctrl+O),
// Save (Ctrl+S), Save As (Ctrl+Shift+S), the recent files, the manual (F1)
// and the About box, in the console's language.
class DesktopMenu : public QObject {
    Q_OBJECT
public:
    // `openManual` shows the manual (F1).
    DesktopMenu(MainWindow& window, PresetFileActions& files, std::function<void()> openManual);

    void setLanguage(Language language);
    // A tool of the console, listed before the manual.
    void addTool(Bilingual caption, std::function<void()> act);

    QMenu* menu() const { return menu_; }
    QMenu* recentMenu() const { return recent_; }

private:
    QAction* add(QMenu* menu, const QKeySequence& keys, std::function<void()> act);
    void fillRecent();

    MainWindow& window_;
    PresetFileActions& files_;
    Language language_ = Language::Chinese;
    QMenu* menu_;
    QMenu* recent_;
    QAction* open_;
    QAction* save_;
    QAction* saveAs_;
    QAction* manual_;
    QAction* about_;
    std::vector<std::pair<QAction*, Bilingual>> tools_;
};

} // namespace kdsp
