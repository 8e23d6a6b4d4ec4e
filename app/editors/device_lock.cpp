/*
 * Applies the device password lock. The constructor takes the unlock panel and the three password
 * edits from the window, filters their keys, and wires the buttons and the downloadShown cue.
 * checkAfterDownload moves the link-up stage from 1 to 2. When KeyLock is 1, it also shows the
 * panel over the first page and locks the editing gate. unlock undoes this when the typed text
 * equals the password held in the link's texts. Changing the password takes the old one first,
 * which enables the new-password edit.
 */
#include "app/editors/device_lock.h"

#include "app/binding/control_bindings.h"
#include "app/editors/editor_link.h"
#include "app/editors/editor_parts.h"
#include "app/window/main_window.h"
#include "link/frame_codec.h"
#include "link/link_engine.h"
#include "model/addresses.h"
#include "presets/prompter.h"

#include <QKeyEvent>

namespace kdsp {

namespace {

constexpr int PasswordLength = 4;

const Bilingual Unlocked{"解锁成功!", "unlocked Success!"};

} // namespace

DeviceLock::DeviceLock(MainWindow& window, const ViewValues& values,
                       const ControlBindings& bindings, std::function<void(ToolButton*)> selectTab,
                       Prompter& prompter, const Language& language, EditorLink& link,
                       const EditorCues& cues)
    : window_(window), values_(values), bindings_(bindings), selectTab_(std::move(selectTab)),
      prompter_(prompter), language_(language), link_(link) {
    const WindowControls& c = window.controls();
    panel_ = c.unlock.panel;
    unlockEdit_ = c.unlock.password;
    oldPassword_ = c.settings.oldPassword;
    newPassword_ = c.settings.newPassword;
    for (Edit* edit : {unlockEdit_, oldPassword_, newPassword_})
        edit->installEventFilter(this);
    connect(c.unlock.ok, &QPushButton::clicked, this, &DeviceLock::unlock);
    connect(c.settings.checkPassword, &QPushButton::clicked, this, &DeviceLock::checkOldPassword);
    connect(c.settings.changePassword, &QPushButton::clicked, this, &DeviceLock::changePassword);
    connect(&cues, &EditorCues::downloadShown, this, &DeviceLock::checkAfterDownload);
}

bool DeviceLock::locked() const {
    // Whether the console is locked depends only on the panel's visibility; no separate flag is
    // kept.
    return !panel_->isHidden();
}

void DeviceLock::checkAfterDownload() {
    // Only the link's first download counts: switching the lock on later,
    // then reloading or uploading, does not lock out the user at work.
    if (link_.linkUpStage() != 1)
        return;
    // The stage is advanced before KeyLock is tested, so a box without the lock also uses up its
    // first-download check.
    link_.setLinkUpStage(2);
    if (values_.value(address::KeyLock) != 1)
        return;
    // Both the tab and the page area go to index 0 so that the panel covers the first page.
    selectTab_(bindings_.viewSelectors[0]);
    window_.pageArea()->setCurrentIndex(0);
    setAreasEnabled(false);
    panel_->show();
    panel_->raise();
    unlockEdit_->setFocus();
}

void DeviceLock::setAreasEnabled(bool enabled) {
    window_.editingGate().setLocked(!enabled);
}

bool DeviceLock::matchesDevicePassword(const QString& text) const {
    const std::string& password = link_.texts().devicePassword;
    // The text must have exactly four characters and match exactly. A stored password of any other
    // length matches no text.
    return password.size() == PasswordLength && text.toStdString() == password;
}

void DeviceLock::unlock() {
    // A wrong password is only cleared: the console stays locked, silently.
    if (matchesDevicePassword(unlockEdit_->text())) {
        panel_->hide();
        setAreasEnabled(true);
        prompter_.showMessage(Unlocked.in(language_));
    }
    unlockEdit_->clear();
}

void DeviceLock::checkOldPassword() {
    // A wrong old password leaves both edits as they are, and the old text stays in place.
    if (!matchesDevicePassword(oldPassword_->text()))
        return;
    newPassword_->setEnabled(true);
    oldPassword_->clear();
}

void DeviceLock::changePassword() {
    const QString text = newPassword_->text();
    // Any length other than four sends nothing and keeps the typed text.
    if (text.size() != PasswordLength)
        return;
    // The box's acknowledgement brings "Password is changed!" and the new
    // password into the console's copy.
    link_.sendConfirmedCommand(command::DevicePassword, text.toStdString(),
                               LinkState::PasswordChanged);
    // The edits are reset as soon as the command is sent, not when it is acknowledged.
    newPassword_->clear();
    newPassword_->setEnabled(false);
    oldPassword_->clear();
}

// One filter serves all three edits, so the watched object is not needed.
bool DeviceLock::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Keys that type nothing (arrows, Delete) still move and delete, and Tab
    // still moves on.
    if (text.isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab)
        return false;
    // Returning true swallows the key: "a" is dropped while "7", Backspace and Return pass through
    // to the edit.
    for (QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && c != QLatin1Char('\b') && c != QLatin1Char('\r'))
            return true;
    }
    return false;
}

} // namespace kdsp
