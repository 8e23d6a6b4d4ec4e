/*
 * Shows the link's events on the main window, status dialog and communications window, and drives
 * the link's timers. The engine and console are reached through pointers set by attach, so the
 * event handlers that use the console need attach first. Watchers, when set, hear of ticks, busy
 * changes, transfers, stored modes and reported values alongside the console. The device id is
 * kept so the system sheet can show it whenever that sheet is built.
 */
#include "app/link/console_link_host.h"

#include "app/console/console.h"
#include "app/controls/labels.h"
#include "app/dialogs/comms_window.h"
#include "app/dialogs/status_dialog.h"
#include "app/qt_text.h"
#include "app/window/main_window.h"
#include "presets/prompter.h"

namespace kdsp {

ConsoleLinkHost::ConsoleLinkHost(MainWindow& window, StatusDialog& status, CommsWindow& comms,
                                 Prompter& prompter, SerialPortSource& serialPorts,
                                 const LinkTimerFactory& makeTimers)
    : window_(window), status_(status), comms_(comms), prompter_(prompter),
      endpoints_(window, serialPorts), timers_(makeTimers([this](LinkTimer timer) {
          // A timer firing before attach or after detach ticks nothing; the ticked watcher runs
          // only after a real engine tick.
          if (!engine_)
              return;
          engine_->tick(timer);
          if (watchers_.ticked)
              watchers_.ticked();
      })) {
    // The id may arrive before the system sheet exists, so it is copied in when that sheet is
    // built.
    sheetBuilt_ = QObject::connect(&window, &MainWindow::sheetBuilt, [this](int sheet) {
        if (sheet == sheet::System)
            window_.controls().pages.deviceId->setText(deviceId_);
    });
}

ConsoleLinkHost::~ConsoleLinkHost() {
    // Disconnecting stops the lambda, which captures this, from running after the host is gone.
    QObject::disconnect(sheetBuilt_);
}

void ConsoleLinkHost::showLinkStatus(std::string_view chinese, std::string_view english) {
    console_->showLinkStatus(chinese, english);
}

void ConsoleLinkHost::showStatusColour(Rgb colour) {
    PlainLabel* label = window_.controls().tabs.linkLabel;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(colour.red, colour.green, colour.blue));
    label->setPalette(palette);
}

void ConsoleLinkHost::showActivity(LinkActivity activity) {
    console_->setLinkButtonsConnected(activity == LinkActivity::Active);
}

// The dialog repeats the link label's text, and is shown or hidden only when its visibility must
// change.
void ConsoleLinkHost::showProgress(int percent, bool visible) {
    status_.setStatus(window_.controls().tabs.linkLabel->text(), percent);
    if (visible && !status_.isVisible())
        status_.show();
    else if (!visible && status_.isVisible())
        status_.hide();
}

void ConsoleLinkHost::showPortTried(std::string_view text) {
    status_.setPortLabel(QtText(text));
}

void ConsoleLinkHost::showPrompt(std::string_view chinese, std::string_view english) {
    console_->showPrompt(chinese, english);
}

void ConsoleLinkHost::showMessage(std::string_view text) {
    prompter_.showMessage(text);
}

void ConsoleLinkHost::setBusy(bool busy) {
    if (watchers_.busy)
        watchers_.busy(busy);
    // The watcher hears first, then the window's editing gate follows the same state.
    window_.editingGate().setBusy(busy);
}

void ConsoleLinkHost::linkOnline() {
    // The watcher runs before the console refreshes and the window shows the transferred values.
    if (watchers_.transferArrived)
        watchers_.transferArrived();
    console_->refreshAfterDownload();
    window_.show();
}

void ConsoleLinkHost::modeStored(ModeList list) {
    // The boxes read their names from the link's texts, where the store
    // already named the mode just saved.
    console_->rebuildModeList(list == ModeList::System ? 0 : 1);
    if (watchers_.modeStored)
        watchers_.modeStored(list);
}

void ConsoleLinkHost::valueReported(Tag tag, std::int32_t value) {
    console_->showStoredValue(tag, value);
    if (watchers_.valueReported)
        watchers_.valueReported(tag);
}

void ConsoleLinkHost::deviceIdChanged(std::string_view id) {
    // Kept so a system sheet built later can show it; shown now only when that sheet already
    // exists.
    deviceId_ = QtText(id);
    if (window_.controls().built(sheet::System))
        window_.controls().pages.deviceId->setText(deviceId_);
}

void ConsoleLinkHost::addHistoryLine(std::string_view line) {
    comms_.addHistoryLine(QtText(line));
}

void ConsoleLinkHost::deviceListChanged(const std::vector<std::string>& lines) {
    comms_.showDeviceList(lines);
}

} // namespace kdsp
