/*
 * Runs the link as a set of entry points the host calls. User commands start a search or
 * disconnect, and timer ticks advance the search, the bulk transfer and the write pacing. Received
 * bytes pass through the current transport's channel into the decoder, whose hooks feed answers
 * back to the pacer and the transfer. Every outcome goes through enterState, and each state entry
 * sets the timers, online_, the busy flag and the status display together. While quitting,
 * closing_ and draining_ reroute state entries so that queued writes and an owed upload finish
 * before the disconnect notice.
 */
#include "link/link_engine.h"

#include "link/link_state_texts.h"

#include <algorithm>

namespace kdsp {

namespace {

constexpr int MusicPitchSlot = 3;

} // namespace

LinkEngine::LinkEngine(ParameterStore& store, LinkEvents& events, LinkEndpoints& endpoints,
                       SerialPort& serial, ClientSocket& tcp, HidService& hid)
    : store_(store), events_(events), endpoints_(endpoints), usb_(hid, channelHooks_, events),
      serial_(serial, channelHooks_, events), tcp_(tcp, channelHooks_, events) {}

LinkEngine::~LinkEngine() = default;

void LinkEngine::DecoderHooks::pitchChanged(std::int32_t pitch) {
    // The pitch reaches the console only through valueReported; nothing here queues a write back
    // to the box.
    engine_.events_.valueReported(makeTag(PageMusic, MusicPitchSlot), pitch);
}

bool LinkEngine::DecoderHooks::pageFrameWanted(int page, int slot) {
    // The bulk transfer alone decides. A refused frame leaves a history line, and the decoder then
    // stores nothing from it.
    if (engine_.transfer_.bulk().wantsPageFrame(page, slot))
        return true;
    engine_.events_.addHistoryLine("IGNORED: page " + std::to_string(page) + " from slot " +
                                   std::to_string(slot) + ", not asked for");
    return false;
}

// --- Commands ---------------------------------------------------------------

void LinkEngine::pressLinkButton() {
    // The toggle tests online_ only. During a search or transfer online_ is false, so a press
    // starts the search again from the beginning.
    if (online_)
        disconnect();
    else
        connect();
}

void LinkEngine::pressUnlinkButton() {
    disconnect();
}

void LinkEngine::windowClosing() {
    // A second call does nothing, so the close is counted and reported once.
    if (closing_)
        return;
    closing_ = true;
    // A running transfer that is not staging is treated as an upload the box is still owed. A
    // staged download is simply dropped further down.
    uploadOwed_ = transfer_.running() && !transfer_.staging();
    if ((online_ && !pacer_.drained()) || uploadOwed_) {
        // This sum is kept so the report can later tell how many of these changes did get through.
        // pacingTick then finishes or gives up the close.
        waitingAtClose_ = unsentChanges() + unconfirmedChanges();
        draining_ = true;
        return;
    }
    // Nothing owed to the box: a search or a download just stops.
    stopTimer(LinkTimer::Search);
    stopTimer(LinkTimer::Transfer);
    transfer_.abandon();
    finishClosing();
}

void LinkEngine::finishClosing() {
    // The notice goes only to a box still linked. Having drained, every change that waited at
    // close counts as sent.
    if (online_)
        sendDisconnectNotice();
    online_ = false;
    draining_ = false;
    stopTimer(LinkTimer::Pacing);
    closingReport_.stillSent = waitingAtClose_;
}

void LinkEngine::giveUpClosing() {
    closingReport_.unsent = unsentChanges();
    closingReport_.unconfirmed = unconfirmedChanges();
    closingReport_.uploadCut = uploadOwed_;
    // Whatever is neither unsent nor unconfirmed is counted as sent, floored at 0. With 5 waiting,
    // 2 unsent and 1 unconfirmed, stillSent is 2; if more writes were queued meanwhile, the
    // difference could go negative, so it stays 0.
    closingReport_.stillSent =
        std::max(0, waitingAtClose_ - closingReport_.unsent - closingReport_.unconfirmed);
    stopTimer(LinkTimer::Search);
    stopTimer(LinkTimer::Transfer);
    stopTimer(LinkTimer::Pacing);
    transfer_.abandon();
    pacer_.forgetPendingWork();
    pacer_.clearQueue();
    online_ = false;
    draining_ = false;
}

void LinkEngine::sendDisconnectNotice() {
    // Sent as a value frame on whichever transport's channel is current.
    channel().send(BuildValueFrame(CommandWrite, command::Connection, command::DisconnectValue),
                   FrameKind::Value);
}

void LinkEngine::connect() {
    // Quitting: a device that comes or goes starts no new search.
    if (closing_)
        return;
    // Each search starts from clean counters and framing, so leftovers from an earlier search or
    // link cannot be read as this one's answer.
    answered_ = false;
    searchTries_ = 0;
    linkUpStage_ = 0;
    serial_.resetFraming();
    pacer_.forgetPendingWork();
    tcpStageStarted_ = false;
    tcpRequestWaiting_ = false;

    // A retry tries the serial ports again, even after a search that ran past
    // the last of them and left no port selected.
    const bool havePorts = search_.serial && !endpoints_.serialPortNames().empty();
    if (havePorts)
        selectSerialPort(0);
    const bool useUsb = usb_.present() && search_.usb;
    // Transport priority is USB if it is present and allowed, then serial if there are ports, then
    // TCP. With no box and no ports it is TCP, even when TCP is off, and that case fails below.
    transport_ = useUsb ? Transport::Usb : (havePorts ? Transport::Serial : Transport::Tcp);
    const bool nothingToTry = !useUsb && !havePorts && !search_.tcp;

    // The search timer and status are set up before a possible Failed entry. That entry then stops
    // the timer and replaces the status with the off-line one.
    startTimer(LinkTimer::Search, SearchIntervalMs);
    events_.showActivity(LinkActivity::Active);
    stopTimer(LinkTimer::Transfer);
    stopTimer(LinkTimer::Pacing);
    transfer_.abandon();
    pacer_.clearQueue();

    events_.showLinkStatus(SearchingStatus.chinese, SearchingStatus.english);
    transfer_.bulk().setProgress(0, BulkTransfer::FullEnd);
    showProgress(true);
    // With atOnce, the first request goes out now instead of on the first tick.
    if (nothingToTry)
        enterState(LinkState::Failed);
    else if (search_.atOnce)
        searchTick();
}

void LinkEngine::disconnect() {
    // Timers and the transfer stop before the notice, so no other request follows it. The notice
    // is sent whatever the state.
    online_ = false;
    pacer_.forgetPendingWork();
    events_.setBusy(false);
    events_.showActivity(LinkActivity::Idle);
    stopTimer(LinkTimer::Search);
    stopTimer(LinkTimer::Transfer);
    stopTimer(LinkTimer::Pacing);
    transfer_.abandon();

    sendDisconnectNotice();

    events_.showLinkStatus(OffLineStatus.chinese, OffLineStatus.english);
    transfer_.bulk().setProgress(transfer_.bulk().step(), BulkTransfer::FullUploadEnd);
    showProgress(false);
}

// --- Receiving --------------------------------------------------------------

void LinkEngine::serialReceived(ByteView bytes) {
    serial_.feed(bytes);
}

void LinkEngine::tcpReceived(ByteView bytes) {
    // TCP bytes are dropped unless TCP is the current channel; serial bytes always reach their
    // channel.
    if (&channel() == &tcp_)
        tcp_.feed(bytes);
}

void LinkEngine::hidReportReceived(const std::string& deviceId, ByteView data) {
    usb_.reportReceived(deviceId, data);
}

void LinkEngine::channelHungUp(Transport transport) {
    // A hang-up on another transport, during a search, or with nothing in use is ignored.
    const bool inUse = transport == transport_ && !timerRunning(LinkTimer::Search) &&
                       (online_ || transfer_.running() || pacer_.awaitingBox());
    if (!inUse)
        return;
    // A failure during the handshake download means the box was never found; once linked, the link
    // is lost instead.
    if (transfer_.running() && !transfer_.afterOnline()) {
        enterState(LinkState::Failed);
        return;
    }
    lose();
}

void LinkEngine::boxAnswered() {
    answered_ = true;
    pacer_.answered();
    transfer_.bulk().acknowledgeReceived();
    // With atOnce, the next search step runs on the answer rather than waiting for the next tick.
    if (search_.atOnce && timerRunning(LinkTimer::Search))
        searchTick();
}

// --- Sending ----------------------------------------------------------------

void LinkEngine::sendConnectRequest() {
    channel().send(BuildValueFrame(CommandWrite, command::Connection, command::ConnectValue),
                   FrameKind::Value);
}

void LinkEngine::sendTextCommand(Tag address, std::string_view text) {
    channel().send(BuildTextCommand(address, text), FrameKind::Block);
}

void LinkEngine::sendParameter(Tag storeTag, std::int32_t value) {
    pacer_.sendParameter(storeTag, value);
}

int LinkEngine::dropQueuedWrites() {
    // Counted before clearing, since clearing the queue leaves nothing to count.
    const int dropped = unsentChanges();
    pacer_.clearQueue();
    return dropped;
}

void LinkEngine::sendConfirmedCommand(Tag address, std::string_view text, LinkState followUp) {
    pacer_.sendConfirmed(address, text, followUp);
}

void LinkEngine::recallSent() {
    events_.showLinkStatus(LoadingStatus.chinese, LoadingStatus.english);
    awaitAcknowledgement();
}

void LinkEngine::commandConfirmed(Tag address, const std::string& text) {
    // The password is taken into texts_ only once the box has acknowledged it.
    if (address == command::DevicePassword) {
        texts_.devicePassword = text;
        return;
    }
    const bool system = address == command::SystemModeStore;
    if (!system && address != command::HintModeStore)
        return;
    // Text that StoredModeOf does not parse leaves the names unchanged.
    if (const std::optional<StoredMode> stored = StoredModeOf(text))
        texts_.names(system ? ModeList::System
                            : ModeList::Hint)[static_cast<std::size_t>(stored->index)] =
            stored->name;
}

void LinkEngine::awaitAcknowledgement() {
    online_ = false;
    pacer_.restartPolling();
    events_.setBusy(true);
}

void LinkEngine::lose() {
    // Pacing stops first, so nothing more is sent from the queue. While quitting, enterState turns
    // this into giveUpClosing.
    stopTimer(LinkTimer::Pacing);
    enterState(LinkState::LinkLost);
}

// --- Timers and the status display ------------------------------------------

void LinkEngine::startTimer(LinkTimer timer, int intervalMs) {
    TimerState& state = timers_[index(timer)];
    // Restarting with the same interval does not reach the host, while a different interval
    // restarts the timer. stopTimer likewise tells the host only when the timer was running.
    if (state.running && state.intervalMs == intervalMs)
        return;
    state = {true, intervalMs};
    events_.startTimer(timer, intervalMs);
}

void LinkEngine::stopTimer(LinkTimer timer) {
    TimerState& state = timers_[index(timer)];
    if (!state.running)
        return;
    state.running = false;
    events_.stopTimer(timer);
}

void LinkEngine::timersForTransfer() {
    // During a transfer only the transfer timer runs; single writes and the search wait.
    stopTimer(LinkTimer::Search);
    startTimer(LinkTimer::Transfer, transferIntervalMs_);
    stopTimer(LinkTimer::Pacing);
}

void LinkEngine::showProgress(bool visible) {
    events_.showProgress(transfer_.bulk().percent(), visible);
}

void LinkEngine::showStatus(std::string_view chinese, std::string_view english) {
    events_.showLinkStatus(chinese, english);
    showProgress(true);
}

void LinkEngine::tick(LinkTimer timer) {
    switch (timer) {
    case LinkTimer::Search:
        searchTick();
        break;
    case LinkTimer::Transfer:
        transferTick();
        break;
    case LinkTimer::Pacing:
        pacingTick();
        break;
    }
}

void LinkEngine::transferTick() {
    // A tick that arrives after the engine has stopped this timer does nothing.
    if (!timerRunning(LinkTimer::Transfer))
        return;
    showProgress(true);
    switch (transfer_.tick()) {
    case BulkTransfer::Outcome::Running:
        break;
    case BulkTransfer::Outcome::Finished:
        stopTimer(LinkTimer::Transfer);
        // The staged image is committed before Online is entered, so the console sees the full
        // download.
        transfer_.commit();
        enterState(LinkState::Online);
        break;
    case BulkTransfer::Outcome::Failed:
        // Abandoned before the state entry. afterOnline decides whether the box counts as lost or
        // was never found.
        transfer_.abandon();
        // A reload or upload fails a link that was up: it is lost, not unfound.
        enterState(transfer_.afterOnline() ? LinkState::LinkLost : LinkState::Failed);
        break;
    }
}

void LinkEngine::pacingTick() {
    if (!timerRunning(LinkTimer::Pacing))
        return;
    // Checked before the pacer ticks, so the sign-off comes on the first tick after the queue
    // empties.
    if (draining_ && pacer_.drained()) {
        finishClosing();
        return;
    }
    pacer_.tick();
    // closingTicks_ counts only while draining. Once it reaches MostClosingTicks, the close is
    // given up and counted in the report.
    if (draining_ && ++closingTicks_ >= MostClosingTicks)
        giveUpClosing();
}

// --- State entries ----------------------------------------------------------

void LinkEngine::startTransfer(TransferKind kind, bool afterOnline) {
    // Nothing the user does may change the store under a transfer.
    events_.setBusy(true);
    transfer_.start(kind, transport_, afterOnline);
}

bool LinkEngine::enterState(LinkState state) {
    if (closing_) {
        // Quitting: an upload that ends goes on to the sign-off, a lost link
        // is counted for the report, and nothing else starts or asks.
        if (state == LinkState::Online && draining_) {
            uploadOwed_ = false;
            online_ = true;
            startTimer(LinkTimer::Pacing, PacingIntervalMs);
        } else if ((state == LinkState::UploadAll || state == LinkState::UploadHintPages) &&
                   draining_) {
            // An upload asked for before the window closed and waiting its turn.
            closing_ = false;
            // closing_ is cleared only for this call, so the normal upload entry runs. uploadOwed_
            // then records whether the upload actually started; it may be deferred again or
            // skipped off line.
            enterState(state);
            closing_ = true;
            uploadOwed_ = transfer_.running();
        } else if (state == LinkState::LinkLost || state == LinkState::Failed) {
            giveUpClosing();
        }
        // While quitting, every state except None reports true, including states that do nothing
        // here.
        return state != LinkState::None;
    }
    switch (state) {
    case LinkState::Online:
        enterOnline();
        return true;
    case LinkState::Loading:
        timersForTransfer();
        events_.showLinkStatus(LoadingStatus.chinese, LoadingStatus.english);
        online_ = false;
        startTransfer(TransferKind::FullDownload, true);
        return true;
    case LinkState::SystemModeStored:
        enterModeStored(ModeList::System);
        return true;
    case LinkState::Linking:
        timersForTransfer();
        events_.showLinkStatus(LinkingStatus.chinese, LinkingStatus.english);
        online_ = false;
        events_.showStatusColour(LinkingColour);
        transfer_.bulk().readOnlyPages(linkUpPages_);
        startTransfer(TransferKind::FullDownload, false);
        return true;
    case LinkState::PasswordChanged:
        events_.showPrompt(PasswordChangedMessage.chinese, PasswordChangedMessage.english);
        return true;
    case LinkState::UploadAll:
    case LinkState::UploadHintPages:
        // Off line, an upload entry is accepted but does nothing.
        if (!online_)
            return true;
        if (!pacer_.quiet()) {
            // The upload's acknowledges would pass for the write's or the
            // command's still awaited: it starts once the box has answered.
            pacer_.deferUpload(state);
            return true;
        }
        timersForTransfer();
        events_.showLinkStatus(UploadingStatus.chinese, UploadingStatus.english);
        online_ = false;
        startTransfer(state == LinkState::UploadAll ? TransferKind::FullUpload
                                                    : TransferKind::PartialUpload,
                      true);
        return true;
    case LinkState::LinkLost: {
        // The counts are taken before enterOffLine forgets the pacer's pending work.
        const Bilingual message = LinkLostText(unsentChanges(), unconfirmedChanges());
        pacer_.showCommandFailures();
        enterOffLine(true);
        events_.showPrompt(message.chinese, message.english);
        return true;
    }
    case LinkState::Failed:
        // Unlike a lost link, a failed search keeps the pacing timer and online_ as they were; the
        // TCP socket is closed whatever the transport.
        enterOffLine(false);
        tcp_.close();
        events_.showPrompt(LinkFailedMessage.chinese, LinkFailedMessage.english);
        return true;
    case LinkState::LoadingHintPages:
        timersForTransfer();
        events_.showLinkStatus(LoadingStatus.chinese, LoadingStatus.english);
        online_ = false;
        startTransfer(TransferKind::PartialDownload, true);
        return true;
    case LinkState::HintModeStored:
        enterModeStored(ModeList::Hint);
        return true;
    case LinkState::None:
        break;
    }
    return false;
}

void LinkEngine::enterOnline() {
    // Reading the output mode and refreshing the console is the host's part.
    if (linkUpStage_ == 0)
        linkUpStage_ = 1;
    events_.linkOnline();
    online_ = true;
    events_.setBusy(false);
    events_.showStatusColour(OnlineColour);
    events_.showActivity(LinkActivity::Active);
    events_.showLinkStatus(OnlineStatus.chinese, OnlineStatus.english);
    showProgress(false);
    // Pacing starts only here and in the quitting branch of enterState, and stops on a transfer, a
    // loss or closing.
    startTimer(LinkTimer::Pacing, PacingIntervalMs);
}

void LinkEngine::enterModeStored(ModeList list) {
    events_.modeStored(list);
    online_ = true;
    events_.setBusy(false);
    events_.showLinkStatus(OnlineStatus.chinese, OnlineStatus.english);
    events_.showStatusColour(OnlineColour);
    // The store put up the progress with "Saving..."; the box has answered.
    showProgress(false);
    events_.showPrompt(SaveSuccessMessage.chinese, SaveSuccessMessage.english);
}

void LinkEngine::enterOffLine(bool linkLost) {
    stopTimer(LinkTimer::Transfer);
    stopTimer(LinkTimer::Search);
    transfer_.abandon();
    pacer_.forgetPendingWork();
    events_.setBusy(false);
    if (linkLost) {
        // A lost link must not go on sending what is left in the queue.
        stopTimer(LinkTimer::Pacing);
        online_ = false;
    }
    events_.showActivity(LinkActivity::Idle);
    events_.showLinkStatus(OffLineStatus.chinese, OffLineStatus.english);
    events_.showStatusColour(OffLineColour);
    showProgress(false);
}

// --- USB --------------------------------------------------------------------

void LinkEngine::hidDevicesChanged() {
    // The host gets the new device list before any link decision.
    events_.deviceListChanged(usb_.rescan());

    if (usb_.present()) {
        // A working link is not dropped because some HID device came or went.
        if (online_)
            return;
        transport_ = Transport::Usb;
        pressLinkButton();
        return;
    }
    // Only the first scan without the box acts: at start-up it hands the
    // search to the serial ports, later it notices an unplugged box.
    if (usbMissSeen_)
        return;
    usbMissSeen_ = true;
    // After the first miss, a box that was not the current transport leaves the link as it is.
    if (transport_ != Transport::Usb)
        return;
    if (online_) {
        // A box unplugged while linked is a lost link. While off line, the search moves to the
        // serial ports.
        enterState(LinkState::LinkLost);
    } else {
        transport_ = Transport::Serial;
        pressLinkButton();
    }
}

void LinkEngine::hidReadError(std::string_view message, std::uint32_t code) {
    // Logged only; a read error does not change the link state.
    events_.addHistoryLine(HidErrorLine("READ ERROR", message, code));
}

void LinkEngine::hidRemoved(const HidDeviceInfo& device) {
    events_.addHistoryLine("Removal of " + DeviceLine(device));
}

} // namespace kdsp
