/*
 * Builds the title strip's file menu. Each entry is also added to the window, so its shortcut
 * works while the menu is closed. Entries start with no text and get their captions from
 * setLanguage, which the constructor calls last. Tools added later sit between the separator and
 * the manual and are given new captions whenever the language changes. The recent-files submenu is
 * rebuilt from PresetFileActions whenever its list changes and on every language change.
 */
#include "app/desktop/desktop_menu.h"

#include "app/controls/buttons.h"
#include "app/desktop/about_box.h"
#include "app/desktop/preset_file_actions.h"
#include "app/window/main_window.h"

#include <QFileInfo>
#include <QMenu>

namespace kdsp {

DesktopMenu::DesktopMenu(MainWindow& window, PresetFileActions& files,
                         std::function<void()> openManual)
    : window_(window), files_(files), menu_(new QMenu(&window)), recent_(new QMenu(menu_)) {
    open_ = add(menu_, QKeySequence::Open, [this] { files_.open(); });
    save_ = add(menu_, QKeySequence::Save, [this] { files_.save(); });
    saveAs_ =
        add(menu_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { files_.saveAs(); });
    menu_->addMenu(recent_);
    menu_->addSeparator();
    manual_ = add(menu_, QKeySequence(Qt::Key_F1), std::move(openManual));
    // The lambda reads language_ when it is triggered, so the box follows the language current at
    // that moment.
    about_ = add(menu_, {}, [this] { ShowAbout(&window_, language_); });
    window.controls().title.fileMenu->setMenu(menu_);
    window.controls().title.fileMenu->setPopupMode(QToolButton::InstantPopup);
    connect(&files, &PresetFileActions::recentFilesChanged, this, &DesktopMenu::fillRecent);
    // This must come after every add call: it is the only place the fixed entries get their text.
    setLanguage(Language::Chinese);
}

QAction* DesktopMenu::add(QMenu* menu, const QKeySequence& keys, std::function<void()> act) {
    QAction* action = menu->addAction(QString());
    action->setShortcut(keys);
    // The keys work wherever the focus is in the window, menu closed.
    action->setShortcutContext(Qt::WindowShortcut);
    // Registering the action on the window is what lets its shortcut fire while the popup menu is
    // not shown.
    window_.addAction(action);
    connect(action, &QAction::triggered, this, std::move(act));
    return action;
}

void DesktopMenu::addTool(Bilingual caption, std::function<void()> act) {
    QAction* action = new QAction(menu_);
    // Inserting before manual_ puts each new tool after the separator and after earlier tools.
    menu_->insertAction(manual_, action);
    connect(action, &QAction::triggered, this, std::move(act));
    action->setText(QString::fromStdString(std::string(caption.in(language_))));
    // The bilingual caption is kept, so setLanguage can give the tool its new text.
    tools_.emplace_back(action, std::move(caption));
}

void DesktopMenu::setLanguage(Language language) {
    language_ = language;
    const bool chinese = language == Language::Chinese;
    open_->setText(chinese ? QStringLiteral("打开预设文件…") : QStringLiteral("Open Preset…"));
    save_->setText(chinese ? QStringLiteral("保存") : QStringLiteral("Save"));
    saveAs_->setText(chinese ? QStringLiteral("另存为…") : QStringLiteral("Save As…"));
    recent_->setTitle(chinese ? QStringLiteral("最近的文件") : QStringLiteral("Recent Files"));
    manual_->setText(chinese ? QStringLiteral("手册") : QStringLiteral("Manual"));
    about_->setText(chinese ? QStringLiteral("关于") : QStringLiteral("About"));
    for (const auto& [action, caption] : tools_)
        action->setText(QString::fromStdString(std::string(caption.in(language))));
    fillRecent();
}

void DesktopMenu::fillRecent() {
    // Clearing drops the old entries and their connections before each rebuild.
    recent_->clear();
    const QStringList files = files_.recentFiles();
    for (const QString& path : files) {
        QAction* action = recent_->addAction(QFileInfo(path).fileName());
        action->setToolTip(path);
        // The path is captured by value; each entry shows only the file name, with the full path
        // as its tooltip.
        connect(action, &QAction::triggered, this, [this, path] { files_.load(path); });
    }
    // The submenu is disabled while the list is empty.
    recent_->setEnabled(!files.isEmpty());
}

} // namespace kdsp
