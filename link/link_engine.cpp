#include "link/link_engine.h"

#include "link/link_state_texts.h"

namespace kdsp {

namespace {

constexpr int PitchSlot = 3;

} // namespace

LinkEngine::LinkEngine(ParameterStore& store, LinkHost& host, SerialPort& serial, ClientSocket& tcp,
                       HidService& hid)
    : store_(store), host_(host), serial_(serial), tcp_(tcp), hid_(hid) {
    serial_.onHangUp([this] { transportHungUp(Transport::Serial); });
    tcp_.onHangUp([this] { transportHungUp(Transport::Tcp); });
}

LinkEngine::~LinkEngine() {
    serial_.onHangUp({});
    tcp_.onHangUp({});
}

void LinkEngine::DecoderHooks::pitchChanged(std::int32_t pitch) {
    engine_.host_.showStoredValue(makeTag(PageMusic, PitchSlot), pitch);
}

bool LinkEngine::DecoderHooks::pageFrameWanted(int page, int slot) {
    if (engine_.transfer_.wantsPageFrame(page, slot))
        return true;
    engine_.host_.addHistoryLine("IGNORED: page " + std::to_string(page) + " from slot " +
                                 std::to_string(slot) + ", not asked for");
    return false;
}

void LinkEngine::StreamHooks::acknowledgeReceived() {
    engine_.boxAnswered();
}

// --- Commands ---------------------------------------------------------------

void LinkEngine::pressLinkButton() {
    if (online_)
        disconnect();
    else
        connect();
}

void LinkEngine::pressUnlinkButton() {
    disconnect();
}

void LinkEngine::windowClosing() {
    if (online_)
        sendValueFrame(
            BuildValueFrame(CommandWrite, command::Connection, command::DisconnectValue));
    online_ = false;
}

void LinkEngine::connect() {
    answered_ = false;
    searchTries_ = 0;
    linkUpStage_ = 0;
    serialFramer_.reset();
    forgetPendingWork();
    tcpStageStarted_ = false;
    tcpRequestWaiting_ = false;

    // A retry tries the serial ports again, even after a search that ran past
    // the last of them and left the list without a selection.
    const bool havePorts = search_.serial && !host_.serialPortNames().empty();
    if (havePorts)
        host_.selectSerialPort(0);
    const bool useUsb = usbPresent_ && search_.usb;
    transport_ = useUsb ? Transport::Usb : (havePorts ? Transport::Serial : Transport::Tcp);
    const bool nothingToTry = !useUsb && !havePorts && !search_.tcp;

    startTimer(LinkTimer::Search, SearchIntervalMs);
    host_.setLinkButtons(LinkButtonLook::Connected);
    stopTimer(LinkTimer::Transfer);
    stopTimer(LinkTimer::Pacing);
    abandonTransfer();
    queue_.clear();

    showStatusText(SearchingStatus.chinese, SearchingStatus.english);
    transfer_.setProgress(0, BulkTransfer::FullEnd);
    showDialog(true);
    if (nothingToTry)
        enterState(link_state::Failed);
    else if (search_.atOnce)
        searchTick();
}

void LinkEngine::disconnect() {
    online_ = false;
    forgetPendingWork();
    host_.setBusy(false);
    host_.setLinkButtons(LinkButtonLook::Disconnected);
    stopTimer(LinkTimer::Search);
    stopTimer(LinkTimer::Transfer);
    stopTimer(LinkTimer::Pacing);
    abandonTransfer();

    sendValueFrame(BuildValueFrame(CommandWrite, command::Connection, command::DisconnectValue));

    showStatusText(OffLineStatus.chinese, OffLineStatus.english);
    transfer_.setProgress(transfer_.step(), BulkTransfer::FullUploadEnd);
    showDialog(false);
}

// --- Receiving --------------------------------------------------------------

void LinkEngine::serialReceived(ByteView bytes) {
    serialFramer_.feed(bytes);
}

void LinkEngine::tcpReceived(ByteView bytes) {
    if (transport_ == Transport::Tcp)
        tcpFramer_.feed(bytes);
}

void LinkEngine::streamFrame(Transport transport, ByteView frame) {
    decoder_.decode(transport, frame);
}

void LinkEngine::transportHungUp(Transport transport) {
    if (transport == Transport::Serial) {
        host_.addHistoryLine("HANG-UP: serial port " + serialPortName_);
        serial_.close();
    } else {
        host_.addHistoryLine("HANG-UP: TCP connection closed by the box");
        tcp_.close();
    }
    const bool inUse =
        transport == transport_ && !timerRunning(LinkTimer::Search) &&
        (online_ || transfer_.running() || followUp_ != 0 || unanswered_ || pendingCommand_);
    if (!inUse)
        return;
    if (transfer_.running() && !transferAfterOnline_) {
        enterState(link_state::Failed);
        return;
    }
    stopTimer(LinkTimer::Pacing);
    enterState(link_state::LinkLost);
}

void LinkEngine::boxAnswered() {
    answered_ = true;
    acknowledged_ = true;
    if (unanswered_ && unanswered_->resends > 0) {
        const int took = unanswered_->sinceFirstSend;
        quietLength_ = took + took / 2 + 2;
        quietTicks_ = quietLength_;
        quietRestarts_ = 0;
    } else if (!unanswered_ && quietTicks_ > 0) {
        answerDuringQuiet();
    }
    unanswered_.reset();
    silenceClockRunning_ = false;
    transfer_.acknowledgeReceived();
    if (search_.atOnce && timerRunning(LinkTimer::Search))
        searchTick();
}

// --- Sending ----------------------------------------------------------------

void LinkEngine::sendValueFrame(ByteView frame) {
    switch (transport_) {
    case Transport::Usb:
        sendUsb(frame);
        break;
    case Transport::Serial:
        // A lost value frame shows as a missing acknowledge.
        if (serial_.isOpen())
            serial_.write(frame);
        break;
    case Transport::Tcp:
        tcp_.send(frame);
        break;
    }
}

void LinkEngine::sendBlockFrame(ByteView frame) {
    switch (transport_) {
    case Transport::Usb:
        sendUsb(frame);
        break;
    case Transport::Serial:
        if (serial_.isOpen() && !serial_.write(frame))
            host_.addHistoryLine("WRITE ERROR: serial port " + serialPortName_);
        break;
    case Transport::Tcp:
        tcp_.send(frame);
        break;
    }
}

void LinkEngine::sendConnectRequest() {
    sendValueFrame(BuildValueFrame(CommandWrite, command::Connection, command::ConnectValue));
}

void LinkEngine::sendTextCommand(Tag address, std::string_view text) {
    sendBlockFrame(BuildTextCommand(address, text));
}

// --- Timers and the status display ------------------------------------------

void LinkEngine::startTimer(LinkTimer timer, int intervalMs) {
    TimerState& state = timers_[index(timer)];
    if (state.running && state.intervalMs == intervalMs)
        return;
    state = {true, intervalMs};
    host_.startTimer(timer, intervalMs);
}

void LinkEngine::stopTimer(LinkTimer timer) {
    TimerState& state = timers_[index(timer)];
    if (!state.running)
        return;
    state.running = false;
    host_.stopTimer(timer);
}

void LinkEngine::timersForTransfer() {
    stopTimer(LinkTimer::Search);
    startTimer(LinkTimer::Transfer, transferIntervalMs_);
    stopTimer(LinkTimer::Pacing);
}

void LinkEngine::showDialog(bool visible) {
    host_.updateStatusDialog(transfer_.percent(), visible);
}

void LinkEngine::showStatusText(std::string_view chinese, std::string_view english) {
    host_.showLinkStatus(chinese, english);
}

void LinkEngine::showStatus(std::string_view chinese, std::string_view english) {
    showStatusText(chinese, english);
    showDialog(true);
}

// --- State entries ----------------------------------------------------------

void LinkEngine::startTransfer(TransferKind kind, bool afterOnline) {
    transferAfterOnline_ = afterOnline;
    // Nothing the user does may change the store under a transfer.
    host_.setBusy(true);
    const bool download =
        kind == TransferKind::FullDownload || kind == TransferKind::PartialDownload;
    if (download) {
        // A download that fails part-way must leave the console's image as
        // it was, not half the box's.
        staging_.emplace(Staging{store_, texts_});
        decoder_.receiveInto(staging_->store, staging_->texts);
    }
    transfer_.start(kind, transport_);
}

void LinkEngine::abandonTransfer() {
    transfer_.abandon();
    staging_.reset();
    decoder_.receiveInto(store_, texts_);
}

void LinkEngine::commitStaging() {
    if (!staging_)
        return;
    const bool newDeviceId = staging_->texts.deviceId != texts_.deviceId;
    store_ = staging_->store;
    texts_ = std::move(staging_->texts);
    abandonTransfer();
    if (newDeviceId)
        host_.setDeviceIdCaption(texts_.deviceId);
}

bool LinkEngine::enterState(int code) {
    switch (code) {
    case link_state::Online:
        enterOnline();
        return true;
    case link_state::Loading:
        timersForTransfer();
        showStatusText(LoadingStatus.chinese, LoadingStatus.english);
        online_ = false;
        startTransfer(TransferKind::FullDownload, true);
        return true;
    case link_state::SystemModeStored:
        enterModeStored(ModeList::System);
        return true;
    case link_state::Linking:
        timersForTransfer();
        showStatusText(LinkingStatus.chinese, LinkingStatus.english);
        online_ = false;
        host_.setLinkLabelColour(LinkingColour);
        transfer_.readOnlyPages(linkUpPages_);
        startTransfer(TransferKind::FullDownload, false);
        return true;
    case link_state::PasswordChanged:
        host_.showPrompt(PasswordChangedMessage.chinese, PasswordChangedMessage.english);
        return true;
    case link_state::UploadAll:
    case link_state::UploadHintPages:
        if (!online_)
            return true;
        if (!linkQuiet()) {
            // The upload's acknowledges would pass for the write's or the
            // command's still awaited: it starts once the box has answered.
            deferredUpload_ = code;
            return true;
        }
        timersForTransfer();
        showStatusText(UploadingStatus.chinese, UploadingStatus.english);
        online_ = false;
        startTransfer(code == link_state::UploadAll ? TransferKind::FullUpload
                                                    : TransferKind::PartialUpload,
                      true);
        return true;
    case link_state::LinkLost: {
        const OwnedLinkText message = LinkLostText(unsentChanges(), unconfirmedChanges());
        showCommandFailures();
        enterOffLine(true);
        host_.showPrompt(message.chinese, message.english);
        return true;
    }
    case link_state::Failed:
        enterOffLine(false);
        tcp_.close();
        host_.showPrompt(LinkFailedMessage.chinese, LinkFailedMessage.english);
        return true;
    case link_state::LoadingHintPages:
        timersForTransfer();
        showStatusText(LoadingStatus.chinese, LoadingStatus.english);
        online_ = false;
        startTransfer(TransferKind::PartialDownload, true);
        return true;
    case link_state::HintModeStored:
        enterModeStored(ModeList::Hint);
        return true;
    default:
        return false;
    }
}

void LinkEngine::enterOnline() {
    // Reading the output mode and refreshing the console is the host's part.
    if (linkUpStage_ == 0)
        linkUpStage_ = 1;
    host_.linkOnline();
    online_ = true;
    host_.setBusy(false);
    host_.setLinkLabelColour(OnlineColour);
    host_.setLinkButtons(LinkButtonLook::Connected);
    showStatusText(OnlineStatus.chinese, OnlineStatus.english);
    showDialog(false);
    startTimer(LinkTimer::Pacing, PacingIntervalMs);
}

void LinkEngine::enterModeStored(ModeList list) {
    host_.rebuildModeBoxes(list, texts_.names(list));
    online_ = true;
    host_.setBusy(false);
    showStatusText(OnlineStatus.chinese, OnlineStatus.english);
    host_.setLinkLabelColour(OnlineColour);
    // The store put up the dialog with "Saving..."; the box has answered.
    showDialog(false);
    host_.showPrompt(SaveSuccessMessage.chinese, SaveSuccessMessage.english);
}

void LinkEngine::enterOffLine(bool linkLost) {
    stopTimer(LinkTimer::Transfer);
    stopTimer(LinkTimer::Search);
    abandonTransfer();
    forgetPendingWork();
    host_.setBusy(false);
    if (linkLost) {
        // A lost link must not go on sending what is left in the queue.
        stopTimer(LinkTimer::Pacing);
        online_ = false;
    }
    host_.setLinkButtons(LinkButtonLook::Disconnected);
    showStatusText(OffLineStatus.chinese, OffLineStatus.english);
    host_.setLinkLabelColour(OffLineColour);
    showDialog(false);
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

} // namespace kdsp
