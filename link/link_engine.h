#pragma once

#include "link/bulk_transfer.h"
#include "link/closing_report.h"
#include "link/frame_channel.h"
#include "link/frame_codec.h"
#include "link/frame_decoder.h"
#include "link/link_events.h"
#include "link/link_states.h"
#include "link/link_texts.h"
#include "link/staged_transfer.h"
#include "link/transports.h"
#include "link/write_pacer.h"
#include "model/parameter_model.h"
#include "model/parameter_store.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kdsp {

inline constexpr int SearchIntervalMs = 1000;
inline constexpr int PacingIntervalMs = 20;

// The console's link to the box: finds it over USB, the listed serial ports
// and TCP; makes the handshake; runs the bulk transfers; paces single
// writes and keeps the link alive. Everything happens inside the entry
// points below, called on the user-interface thread; the engine never
// sleeps and never reads a clock. Its timers belong to the program around
// it, which calls the matching tick while a timer runs (ticks that arrive
// while the engine has its timer stopped are ignored). Sending goes through
// the channel of the transport the search settled on; the write pacing and
// the bulk transfer are classes of their own.
class LinkEngine : public CommitSink, private PacedLink {
public:
    // Which stages a search runs. The console's runs them all, the first
    // request on the first tick and the download on the tick after the
    // answer; a tool that knows where the box is may try one transport and
    // go at once. A search whose stages are used up fails (LinkState::Failed).
    struct SearchOptions {
        bool usb = true;
        bool serial = true;
        bool tcp = true;
        bool atOnce = false; // the first request when the search starts, the download on the answer
    };

    // `store` is the console's image of the box: replies are written into
    // it and uploads read from it. Nothing is sent or told here.
    LinkEngine(ParameterStore& store, LinkEvents& events, LinkEndpoints& endpoints,
               SerialPort& serial, ClientSocket& tcp, HidService& hid);

    ~LinkEngine() override;

    LinkEngine(const LinkEngine&) = delete;
    LinkEngine& operator=(const LinkEngine&) = delete;

    // --- Commands -----------------------------------------------------------
    // The user's link command: starts a search when off line (again from
    // the start when one runs), disconnects when online.
    void pressLinkButton();
    // The user's unlink command: disconnects, sending the disconnect notice.
    void pressUnlinkButton();
    // The program is quitting (its window closed, or told to from outside).
    // A linked box still gets the writes queued and an upload running, then
    // the disconnect notice; one that stops answering is given up after the
    // link's own waits. Neither prompts nor state entries run meanwhile:
    // closingReport() says what happened. A search or download just stops.
    void windowClosing();
    // windowClosing() has run and the link has signed off or given up.
    bool closedDown() const { return closing_ && !draining_; }
    const ClosingReport& closingReport() const { return closingReport_; }
    // Starts the TCP connection to the endpoint the user typed.
    // False, with a history line, when the port text is not a whole number
    // 1..65535; nothing is started then.
    bool startTcpConnection();

    // --- Ticks --------------------------------------------------------------
    // The tick of `timer`, for hosts that drive all three alike.
    void tick(LinkTimer timer);
    void searchTick();   // every SearchIntervalMs
    void transferTick(); // every TransferIntervalMs, TcpTransferIntervalMs over TCP
    void pacingTick();   // every PacingIntervalMs

    // --- Received -----------------------------------------------------------
    // Serial bytes always reach the decoder; TCP bytes only while the link's
    // transport is TCP. Both may be split or joined anywhere.
    void serialReceived(ByteView bytes);
    void tcpReceived(ByteView bytes);
    // The TCP connection is up: a search waiting for it sends its request.
    void tcpConnected();
    // A device arrived or left: rescan, and start or leave the link.
    void hidDevicesChanged();
    // One input report, without its report ID byte. Only the selected box is heard.
    void hidReportReceived(const std::string& deviceId, ByteView data);
    void hidReadError(std::string_view message, std::uint32_t code);
    void hidRemoved(const HidDeviceInfo& device);

    // --- Writes -------------------------------------------------------------
    // A committed change: sent at once when the box has answered the last
    // write, queued otherwise; dropped while off line or while sending is
    // suppressed. A write the box does not acknowledge is sent again, up to
    // MaxWriteResends times, before the link counts as lost. A recall or
    // store of a mode, queued or not, enters its follow-up once the box
    // has acknowledged it.
    void sendParameter(Tag storeTag, std::int32_t value) override;
    // The user stops a run of writes: those still queued are never sent;
    // the one on its way still awaits the box. Returns how many were dropped.
    int dropQueuedWrites();
    // The write pacing that sendParameter hands to, for a sink in front of
    // the engine to reach it without the extra step.
    CommitSink& commits() { return pacer_; }
    // A command-page text command (BuildTextCommand), sent at once and not
    // confirmed.
    void sendTextCommand(Tag address, std::string_view text);
    // A text command the box must confirm (a mode store, a password change):
    // it leaves behind the writes already made, and `followUp` is entered
    // only on the box's acknowledge. Unconfirmed after its resends, the
    // console says so and the link is lost. A new device password reaches
    // texts() only with the box's acknowledge.
    void sendConfirmedCommand(Tag address, std::string_view text, LinkState followUp);
    // The status line, with the progress shown.
    void showStatus(std::string_view chinese, std::string_view english);
    // Off line with no missed polls: stop polling and wait for the box to
    // acknowledge the command just sent.
    void awaitAcknowledgement();

    // Applies from the next connect command on.
    void setSearchOptions(const SearchOptions& options) { search_ = options; }
    // The pages the download after a handshake reads, and nothing else
    // (BulkTransfer::readOnlyPages); every page and text when unset. A
    // reload after a recall always reads everything.
    void setLinkUpPages(std::optional<std::vector<int>> pages) { linkUpPages_ = std::move(pages); }

    // Runs a state entry; false for None or a number that is no state.
    bool enterState(LinkState state) override;

    // --- Flags the console's refresh uses -----------------------------------
    // 0 after the connect command, 1 after the first link-up; the refresh
    // moves it to 2 once it has asked for the device password.
    int linkUpStage() const { return linkUpStage_; }
    void setLinkUpStage(int stage) { linkUpStage_ = stage; }

    // --- State --------------------------------------------------------------
    bool online() const override { return online_; }
    Transport transport() const { return transport_; }
    bool usbPresent() const { return usb_.present(); }
    bool answered() const { return answered_; }
    bool acknowledged() const { return pacer_.acknowledged(); }
    LinkState followUp() const { return pacer_.followUp(); }
    std::size_t queuedWrites() const { return pacer_.queuedWrites(); }
    // Parameter changes the box never got: still queued.
    int unsentChanges() const { return pacer_.unsentChanges(); }
    // A change sent but not acknowledged: the box may or may not have it.
    int unconfirmedChanges() const { return pacer_.unconfirmedChanges(); }
    bool timerRunning(LinkTimer timer) const { return timers_[index(timer)].running; }
    bool transferRunning() const { return transfer_.running(); }
    // The serial port the search is at, as an index into the endpoints'
    // list; -1 for none (no ports, or the search has gone past the last).
    int selectedSerialPort();

    // Names, password, system code and device ID as the box sent them; the
    // mode commands also name a mode here ahead of the box.
    LinkTexts& texts() { return texts_; }
    const LinkTexts& texts() const { return texts_; }

private:
    // The decoder's view of the engine.
    class DecoderHooks : public DecoderEvents {
    public:
        explicit DecoderHooks(LinkEngine& engine) : engine_(engine) {}
        void acknowledged() override { engine_.boxAnswered(); }
        void frameDecoded(int page, int slot) override {
            engine_.transfer_.bulk().frameReceived(page, slot);
        }
        bool pageFrameWanted(int page, int slot) override;
        void frameLost() override { engine_.transfer_.bulk().markFrameLost(); }
        void showMessage(std::string_view text) override { engine_.events_.showMessage(text); }
        void pitchChanged(std::int32_t pitch) override;
        void deviceIdReceived(std::string_view id) override {
            // A download shows what it read once it has read everything.
            if (!engine_.transfer_.staging())
                engine_.events_.deviceIdChanged(id);
        }
        std::optional<int> outstandingNameRequest(ModeList list) const override {
            return engine_.transfer_.bulk().outstandingName(list);
        }

    private:
        LinkEngine& engine_;
    };

    // The channels' view of the engine.
    class ChannelHooks : public ChannelListener {
    public:
        explicit ChannelHooks(LinkEngine& engine) : engine_(engine) {}
        void frameArrived(Transport transport, ByteView block) override {
            engine_.decoder_.decode(transport, block);
        }
        void frameDamaged() override { engine_.transfer_.bulk().markFrameLost(); }
        void acknowledgeArrived() override { engine_.boxAnswered(); }
        void hungUp(Transport transport) override { engine_.channelHungUp(transport); }

    private:
        LinkEngine& engine_;
    };

    // The transfer's requests go to the current channel.
    class ChannelSink : public FrameSink {
    public:
        explicit ChannelSink(LinkEngine& engine) : engine_(engine) {}
        void sendValueFrame(ByteView frame) override {
            engine_.channel().send(frame, FrameKind::Value);
        }
        void sendBlockFrame(ByteView frame) override {
            engine_.channel().send(frame, FrameKind::Block);
        }

    private:
        LinkEngine& engine_;
    };

    struct TimerState {
        bool running = false;
        int intervalMs = 0;
    };

    static constexpr std::size_t index(LinkTimer timer) { return static_cast<std::size_t>(timer); }
    static constexpr std::size_t index(Transport transport) {
        return static_cast<std::size_t>(transport);
    }

    // PacedLink
    bool pacingRunning() const override { return timerRunning(LinkTimer::Pacing); }
    FrameChannel& channel() override { return *channels_[index(transport_)]; }
    void recallSent() override;
    void lose() override;
    void showPrompt(std::string_view chinese, std::string_view english) override {
        events_.showPrompt(chinese, english);
    }
    void commandConfirmed(Tag address, const std::string& text) override;

    // link_engine.cpp
    void connect();
    void disconnect();
    void boxAnswered();
    // A link in use over the channel that hung up is lost at once; a
    // search just hears no answer there.
    void channelHungUp(Transport transport);
    void startTimer(LinkTimer timer, int intervalMs);
    void stopTimer(LinkTimer timer);
    void timersForTransfer();
    void startTransfer(TransferKind kind, bool afterOnline);
    void showProgress(bool visible);
    void enterOnline();
    void enterModeStored(ModeList list);
    void enterOffLine(bool linkLost);
    void sendConnectRequest();
    void sendDisconnectNotice();
    // What a lost link leaves while the program quits: counted, not shown.
    void giveUpClosing();
    void finishClosing();

    // link_search.cpp
    void searchUsb();
    void searchSerial();
    void searchTcp();
    void selectSerialPort(int index);
    void startTcpStage();
    void leaveSerialStage();
    bool beginTcpStage();
    void requestOverTcp();

    ParameterStore& store_;
    LinkEvents& events_;
    LinkEndpoints& endpoints_;

    DecoderHooks decoderHooks_{*this};
    ChannelHooks channelHooks_{*this};
    ChannelSink sink_{*this};
    LinkTexts texts_;
    FrameDecoder decoder_{store_, texts_, decoderHooks_};
    UsbChannel usb_;
    SerialChannel serial_;
    TcpChannel tcp_;
    // By transport.
    std::array<FrameChannel*, 3> channels_{&usb_, &serial_, &tcp_};
    StagedTransfer transfer_{store_, texts_, decoder_, events_, sink_};
    WritePacer pacer_{*this};
    std::array<TimerState, 3> timers_{};

    Transport transport_ = Transport::Usb;
    bool usbMissSeen_ = false;
    bool answered_ = false;
    bool online_ = false;
    bool tcpRequestWaiting_ = false;
    bool tcpStageStarted_ = false;
    int searchTries_ = 0;
    int selectedPort_ = 0;
    int lastPortIndex_ = -1;
    int linkUpStage_ = 0;
    int transferIntervalMs_ = TransferIntervalMs;
    bool closing_ = false;
    bool draining_ = false;
    bool uploadOwed_ = false; // an upload runs or waits while quitting
    int waitingAtClose_ = 0;
    int closingTicks_ = 0;
    ClosingReport closingReport_;
    SearchOptions search_;
    std::optional<std::vector<int>> linkUpPages_;
};

} // namespace kdsp
