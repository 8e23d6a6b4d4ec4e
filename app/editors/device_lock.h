#pragma once

#include "model/bilingual.h"

#include <QObject>
#include <functional>

namespace kdsp {

class ControlBindings;
class Edit;
class EditorCues;
class EditorLink;
class MainWindow;
class Prompter;
class ToolButton;
class ViewValues;

// The device password: the lock the box can put on the console after a
// link is made (the unlock panel over the disabled window), and the change
// of the password on the main settings sheet. The password edits take only
// digits.
class DeviceLock : public QObject {
    Q_OBJECT
public:
    // `selectTab` chooses a page tab as a click does; `language` is the
    // console's.
    DeviceLock(MainWindow& window, const ViewValues& values, const ControlBindings& bindings,
               std::function<void(ToolButton*)> selectTab, Prompter& prompter,
               const Language& language, EditorLink& link, const EditorCues& cues);

    // After the first download of a link has been shown, when the box's
    // lock switch is on: show the music page under the unlock panel and
    // disable the rest until the device password is typed.
    void checkAfterDownload();
    bool locked() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setAreasEnabled(bool enabled);
    void unlock();
    void checkOldPassword();
    void changePassword();
    bool matchesDevicePassword(const QString& text) const;

    MainWindow& window_;
    const ViewValues& values_;
    const ControlBindings& bindings_;
    std::function<void(ToolButton*)> selectTab_;
    Prompter& prompter_;
    const Language& language_;
    EditorLink& link_;
    QWidget* panel_ = nullptr;
    Edit* unlockEdit_ = nullptr;
    Edit* oldPassword_ = nullptr;
    Edit* newPassword_ = nullptr;
};

} // namespace kdsp
