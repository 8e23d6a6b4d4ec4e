#pragma once

#include "app/link/console_endpoints.h"
#include "link/link_engine.h"
#include "link/link_timer_driver.h"

#include <QMetaObject>
#include <QString>
#include <functional>
#include <memory>

namespace kdsp {

class CommsWindow;
class Console;
class MainWindow;
class Prompter;
class StatusDialog;

// The link's events shown on the console: the status line and link buttons
// of the main window, the status dialog, the communications window, and the
// refresh after a download. Also runs the link's timers.
class ConsoleLinkHost : public LinkEvents {
public:
    // The timers come from `makeTimers`, so tests can run the link in
    // virtual time.
    ConsoleLinkHost(MainWindow& window, StatusDialog& status, CommsWindow& comms,
                    Prompter& prompter, SerialPortSource& serialPorts,
                    const LinkTimerFactory& makeTimers);
    ~ConsoleLinkHost() override;
    ConsoleLinkHost(const ConsoleLinkHost&) = delete;
    ConsoleLinkHost& operator=(const ConsoleLinkHost&) = delete;

    // The engine whose ticks the timers drive and the console that shows
    // its events: the engine is built on this host and the console commits
    // to the engine, so both come once they exist, before any tick.
    void attach(LinkEngine& engine, Console& console) {
        engine_ = &engine;
        console_ = &console;
    }
    // The engine is going: a timer that still fires (closing a sound
    // device runs the event loop) ticks nothing.
    void detach() { engine_ = nullptr; }
    // Where the engine looks for the box.
    LinkEndpoints& endpoints() { return endpoints_; }

    void startTimer(LinkTimer timer, int intervalMs) override { timers_->start(timer, intervalMs); }
    void stopTimer(LinkTimer timer) override { timers_->stop(timer); }
    void showLinkStatus(std::string_view chinese, std::string_view english) override;
    void showStatusColour(Rgb colour) override;
    void showActivity(LinkActivity activity) override;
    void showProgress(int percent, bool visible) override;
    void showPortTried(std::string_view text) override;
    void showPrompt(std::string_view chinese, std::string_view english) override;
    void showMessage(std::string_view text) override;
    void linkOnline() override;
    void modeStored(ModeList list) override;
    void valueReported(Tag tag, std::int32_t value) override;
    // Told of what the box did besides the console's own edits.
    struct Watchers {
        std::function<void(Tag)> valueReported;   // a value outside a transfer
        std::function<void(ModeList)> modeStored; // the box confirmed a mode store
        std::function<void()> ticked;             // after every tick of the link
        std::function<void(bool)> busy;           // work on the image starts or ends
        std::function<void()> transferArrived;    // before the window shows a transfer
    };
    void setWatchers(Watchers watchers) { watchers_ = std::move(watchers); }
    void deviceIdChanged(std::string_view id) override;
    void addHistoryLine(std::string_view line) override;
    void deviceListChanged(const std::vector<std::string>& lines) override;
    void setBusy(bool busy) override;

private:
    MainWindow& window_;
    StatusDialog& status_;
    CommsWindow& comms_;
    Prompter& prompter_;
    ConsoleEndpoints endpoints_;
    LinkEngine* engine_ = nullptr;
    Console* console_ = nullptr;
    std::unique_ptr<LinkTimerDriver> timers_;
    Watchers watchers_;
    // Shown on the system sheet once it is built.
    QString deviceId_;
    QMetaObject::Connection sheetBuilt_;
};

} // namespace kdsp
