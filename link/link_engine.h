#pragma once

#include "link/bulk_transfer.h"
#include "link/frame_codec.h"
#include "link/frame_decoder.h"
#include "link/link_host.h"
#include "link/link_states.h"
#include "link/link_texts.h"
#include "link/stream_framer.h"
#include "link/transports.h"
#include "link/write_pacing.h"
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
inline constexpr int TransferIntervalMs = 50;
inline constexpr int TcpTransferIntervalMs = 160;
inline constexpr int PacingIntervalMs = 20;

// The console's link to the box: finds it over USB, the listed serial ports
// and TCP; makes the handshake; runs the bulk transfers; paces single
// writes and keeps the link alive. Everything happens inside the entry
// points below, called on the user-interface thread; the engine never
// sleeps and never reads a clock. Its timers belong to the host, which
// calls the matching tick while a timer runs (ticks that arrive while the
// engine has its timer stopped are ignored).
class LinkEngine : public CommitSink {
public:
    // Which stages a search runs. The console's runs them all, the first
    // request on the first tick and the download on the tick after the
    // answer; a tool that knows where the box is may try one transport and
    // go at once. A search whose stages are used up fails (state 9).
    struct SearchOptions {
        bool usb = true;
        bool serial = true;
        bool tcp = true;
        bool atOnce = false; // the first request when the search starts, the download on the answer
    };

    // `store` is the console's image of the box: replies are written into
    // it and uploads read from it. Nothing is sent or asked of the host here.
    LinkEngine(ParameterStore& store, LinkHost& host, SerialPort& serial, ClientSocket& tcp,
               HidService& hid);

    ~LinkEngine() override;

    LinkEngine(const LinkEngine&) = delete;
    LinkEngine& operator=(const LinkEngine&) = delete;

    // --- Commands -----------------------------------------------------------
    // LinkBtn: starts a search when off line (again from the start when one
    // runs), disconnects when online.
    void pressLinkButton();
    // UnLinkBtn: disconnects, sending the disconnect notice.
    void pressUnlinkButton();
    // The main window closes: a linked box gets the disconnect notice.
    void windowClosing();
    // Starts the TCP connection to the endpoint on screen (also TcpBtn).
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
    // The serial port or the TCP connection went away under the link (the
    // transports report it themselves). A link in use over it is lost at
    // once, and the port is closed; a search just hears no answer there.
    void transportHungUp(Transport transport);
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
    // A command-page text command (BuildTextCommand), sent at once and not
    // confirmed.
    void sendTextCommand(Tag address, std::string_view text);
    // A text command the box must confirm (a mode store, a password change):
    // it leaves behind the writes already made, and `followUp` (link_state)
    // is entered only on the box's acknowledge. Unconfirmed after its
    // resends, the console says so and the link is lost. A new device
    // password reaches texts() only with the box's acknowledge.
    void sendConfirmedCommand(Tag address, std::string_view text, int followUp);
    // LinkLabel and the status dialog, shown.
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

    // Runs a state entry; false for a code that is none of link_state.
    bool enterState(int code);

    // --- Flags the console's refresh uses -----------------------------------
    // 0 after the connect command, 1 after the first link-up; the refresh
    // moves it to 2 once it has asked for the device password.
    int linkUpStage() const { return linkUpStage_; }
    void setLinkUpStage(int stage) { linkUpStage_ = stage; }

    // --- State --------------------------------------------------------------
    bool online() const { return online_; }
    Transport transport() const { return transport_; }
    bool usbPresent() const { return usbPresent_; }
    bool answered() const { return answered_; }
    bool acknowledged() const { return acknowledged_; }
    int followUp() const { return followUp_; }
    std::size_t queuedWrites() const { return queue_.size(); }
    // Parameter changes the box never got: still queued.
    int unsentChanges() const;
    // A change sent but not acknowledged: the box may or may not have it.
    int unconfirmedChanges() const;
    bool timerRunning(LinkTimer timer) const { return timers_[index(timer)].running; }
    bool transferRunning() const { return transfer_.running(); }

    // Names, password, system code and device ID as the box sent them; the
    // mode commands also name a mode here ahead of the box.
    LinkTexts& texts() { return texts_; }
    const LinkTexts& texts() const { return texts_; }

private:
    // The decoder's and framers' view of the engine.
    class DecoderHooks : public DecoderEvents {
    public:
        explicit DecoderHooks(LinkEngine& engine) : engine_(engine) {}
        void acknowledged() override { engine_.boxAnswered(); }
        void frameDecoded(int page, int slot) override {
            engine_.transfer_.frameReceived(page, slot);
        }
        bool pageFrameWanted(int page, int slot) override;
        void frameLost() override { engine_.transfer_.markFrameLost(); }
        void showMessage(std::string_view text) override { engine_.host_.showMessage(text); }
        void pitchChanged(std::int32_t pitch) override;
        void deviceIdReceived(std::string_view id) override {
            // A download shows what it read once it has read everything.
            if (!engine_.staging_)
                engine_.host_.setDeviceIdCaption(id);
        }
        std::optional<int> outstandingNameRequest(ModeList list) const override {
            return engine_.transfer_.outstandingName(list);
        }

    private:
        LinkEngine& engine_;
    };

    class StreamHooks : public FramerListener {
    public:
        StreamHooks(LinkEngine& engine, Transport transport)
            : engine_(engine), transport_(transport) {}
        void frameReceived(ByteView frame) override { engine_.streamFrame(transport_, frame); }
        // As the decoder would judge it, without reading it again.
        void frameDamaged(ByteView) override { engine_.transfer_.markFrameLost(); }
        void acknowledgeReceived() override;

    private:
        LinkEngine& engine_;
        Transport transport_;
    };

    class TransportSink : public FrameSink {
    public:
        explicit TransportSink(LinkEngine& engine) : engine_(engine) {}
        void sendValueFrame(ByteView frame) override { engine_.sendValueFrame(frame); }
        void sendBlockFrame(ByteView frame) override { engine_.sendBlockFrame(frame); }

    private:
        LinkEngine& engine_;
    };

    struct TimerState {
        bool running = false;
        int intervalMs = 0;
    };

    enum class Sent { Write, Command };
    // The write or command the box has yet to acknowledge.
    struct Unanswered {
        Bytes frame;
        Sent kind = Sent::Write;
        int waitTicks = 0;
        int ticks = 0;
        int resends = 0;
        int sinceFirstSend = 0;
    };
    // A confirmed command waiting for the writes made before it.
    struct PendingCommand {
        Bytes frame;
        int followUp = 0;
    };

    // What a download has received so far.
    struct Staging {
        ParameterStore store;
        LinkTexts texts;
    };

    static constexpr std::size_t index(LinkTimer timer) { return static_cast<std::size_t>(timer); }

    // link_engine.cpp
    void connect();
    void disconnect();
    void boxAnswered();
    void streamFrame(Transport transport, ByteView frame);
    void startTimer(LinkTimer timer, int intervalMs);
    void stopTimer(LinkTimer timer);
    void timersForTransfer();
    void startTransfer(TransferKind kind, bool afterOnline);
    void abandonTransfer();
    void commitStaging();
    void showDialog(bool visible);
    void showStatusText(std::string_view chinese, std::string_view english);
    void enterOnline();
    void enterModeStored(ModeList list);
    void enterOffLine(bool linkLost);
    void sendValueFrame(ByteView frame);
    void sendBlockFrame(ByteView frame);
    void sendConnectRequest();

    // write_pacing.cpp
    void sendWrite(const QueuedWrite& write);
    void sendPendingCommand();
    void sendAwaited(Bytes frame, int followUp, Sent kind);
    bool resendUnanswered();
    void startSilenceClock();
    // Nothing awaits the box's answer, and no answer is owed.
    bool linkQuiet() const {
        return !unanswered_ && !pendingCommand_ && followUp_ == 0 && quietTicks_ == 0;
    }
    void answerDuringQuiet();
    void showCommandFailures();
    // Follow-ups, the pending command and the unanswered write die with the link.
    void forgetPendingWork();

    // link_search.cpp
    void searchUsb();
    void searchSerial();
    void searchTcp();
    void startTcpStage();
    void leaveSerialStage();
    bool beginTcpStage();
    void requestOverTcp();

    // hid_scan.cpp
    void sendUsb(ByteView frame);

    ParameterStore& store_;
    LinkHost& host_;
    SerialPort& serial_;
    ClientSocket& tcp_;
    HidService& hid_;

    DecoderHooks decoderHooks_{*this};
    StreamHooks serialHooks_{*this, Transport::Serial};
    StreamHooks tcpHooks_{*this, Transport::Tcp};
    TransportSink sink_{*this};
    LinkTexts texts_;
    FrameDecoder decoder_{store_, texts_, decoderHooks_};
    StreamFramer serialFramer_{serialHooks_};
    StreamFramer tcpFramer_{tcpHooks_};
    BulkTransfer transfer_{store_, sink_};
    std::optional<Staging> staging_;
    WriteQueue queue_;
    std::array<TimerState, 3> timers_{};

    Transport transport_ = Transport::Usb;
    bool usbPresent_ = false;
    bool usbMissSeen_ = false;
    std::optional<HidDeviceInfo> selectedDevice_;
    std::string serialPortName_;
    bool answered_ = false;
    bool acknowledged_ = false;
    bool online_ = false;
    int followUp_ = 0;
    std::optional<Unanswered> unanswered_;
    std::optional<PendingCommand> pendingCommand_;
    bool silenceClockRunning_ = false;
    int silentTicks_ = 0;
    // After an acknowledge to a write sent more than once, nothing goes out
    // until the box has been quiet this long, so that an acknowledge it still
    // owes is not taken for the next write's.
    int quietLength_ = 0;
    int quietTicks_ = 0;
    int quietRestarts_ = 0;
    std::optional<std::string> passwordOnConfirm_;
    std::optional<int> deferredUpload_;
    bool transferAfterOnline_ = false;
    bool tcpRequestWaiting_ = false;
    bool tcpStageStarted_ = false;
    int searchTries_ = 0;
    int lastPortIndex_ = -1;
    int pollTicks_ = 0;
    int missedPolls_ = 0;
    int linkUpStage_ = 0;
    int transferIntervalMs_ = TransferIntervalMs;
    SearchOptions search_;
    std::optional<std::vector<int>> linkUpPages_;
};

} // namespace kdsp
