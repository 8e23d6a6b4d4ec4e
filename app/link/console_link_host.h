#pragma once

#include "app/link/serial_port_list.h"
#include "link/link_engine.h"
#include "link/link_timer_driver.h"

#include <functional>
#include <memory>

namespace kdsp {

class CommsWindow;
class Console;
class MainWindow;
class Prompter;
class StatusDialog;

// The link engine's view of the console: the main window's LinkLabel and
// link buttons, the status dialog, the communications window, the serial
// ports to try and the TCP endpoint edits, and the refresh after a download.
class ConsoleLinkHost : public LinkHost {
public:
    // The timers come from `makeTimers`, so tests can run the link in
    // virtual time.
    ConsoleLinkHost(Console& console, MainWindow& window, StatusDialog& status, CommsWindow& comms,
                    Prompter& prompter, SerialPortSource& serialPorts,
                    const LinkTimerFactory& makeTimers);

    // The engine whose ticks the timers drive; set once, before any tick.
    void attach(LinkEngine& engine) { engine_ = &engine; }

    void startTimer(LinkTimer timer, int intervalMs) override { timers_->start(timer, intervalMs); }
    void stopTimer(LinkTimer timer) override { timers_->stop(timer); }
    void showLinkStatus(std::string_view chinese, std::string_view english) override;
    void setLinkLabelColour(Rgb colour) override;
    void setLinkButtons(LinkButtonLook look) override;
    void updateStatusDialog(int percent, bool visible) override;
    void setPortLabel(std::string_view text) override;
    void showPrompt(std::string_view chinese, std::string_view english) override;
    void showMessage(std::string_view text) override;
    void linkOnline() override;
    void rebuildModeBoxes(ModeList list,
                          const std::array<std::string, ModesPerList>& names) override;
    void showStoredValue(Tag tag, std::int32_t value) override;
    // Told of what the box did besides the console's own edits.
    struct Watchers {
        std::function<void(Tag)> valueReported;   // a value outside a transfer
        std::function<void(ModeList)> modeStored; // the box confirmed a mode store
        std::function<void()> ticked;             // after every tick of the link
        std::function<void(bool)> busy;           // work on the image starts or ends
        std::function<void()> transferArrived;    // before the window shows a transfer
    };
    void setWatchers(Watchers watchers) { watchers_ = std::move(watchers); }
    void setDeviceIdCaption(std::string_view id) override;
    std::vector<std::string> serialPortNames() override;
    int selectedSerialPort() override;
    void selectSerialPort(int index) override;
    TcpEndpoint tcpEndpoint() override;
    void addHistoryLine(std::string_view line) override;
    void showDeviceList(const std::vector<std::string>& lines) override;
    void setBusy(bool busy) override;

private:
    Console& console_;
    MainWindow& window_;
    StatusDialog& status_;
    CommsWindow& comms_;
    Prompter& prompter_;
    SerialPortSource& serialPorts_;
    LinkEngine* engine_ = nullptr;
    std::unique_ptr<LinkTimerDriver> timers_;
    Watchers watchers_;
};

} // namespace kdsp
