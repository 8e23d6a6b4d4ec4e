#include "cli/box_session.h"

#include "cli/link_failure.h"
#include "link/empty_hid_service.h"
#include "link/qt/hidapi_service.h"
#include "link/qt/quit_on_signals.h"
#include "presets/device_modes.h"
#include "presets/engine_preset_link.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <ostream>

namespace kdsp::cli {

namespace {

// The command line already said yes.
class AgreeingPrompter : public Prompter {
public:
    void showMessage(std::string_view) override {}
    bool ask(std::string_view, std::string_view, QuestionButtons) override { return true; }
};

} // namespace

BoxSession::BoxSession(const BoxConnection& connection, std::ostream& progress)
    : connection_(connection), progress_(progress) {
    serial_ = std::make_unique<QtSerialPort>([this](ByteView b) { engine_->serialReceived(b); });
    tcp_ = std::make_unique<QtClientSocket>([this](ByteView b) { engine_->tcpReceived(b); },
                                            [this] { engine_->tcpConnected(); });
    using Kind = BoxConnection::Kind;
    const Kind kind = connection_.kind;
    if (kind == Kind::Usb || kind == Kind::Search) {
        hid_ = std::make_unique<HidapiService>(EngineHidEvents(engine_));
    } else {
        hid_ = std::make_unique<EmptyHidService>();
    }
    if (kind == Kind::Search) {
        ports_ = connection_.searchPorts ? *connection_.searchPorts : systemPortNames();
    } else if (kind == Kind::Serial) {
        ports_ = {connection_.device};
    }
    timers_ = std::make_unique<LinkTimers>([this](LinkTimer timer) { engine_->tick(timer); });
    engine_ = std::make_unique<LinkEngine>(model_.store(), *this, *this, *serial_, *tcp_, *hid_);
    sink_.engine = engine_.get();
    // A box named on the command line is tried alone and at once; a search
    // goes through the stages as the console's does.
    LinkEngine::SearchOptions search;
    search.atOnce = true;
    search.usb = kind == Kind::Usb || kind == Kind::Search;
    search.serial = kind == Kind::Serial || kind == Kind::Search;
    search.tcp = kind == Kind::Tcp || (kind == Kind::Search && !connection_.port.empty());
    engine_->setSearchOptions(search);
}

BoxSession::~BoxSession() {
    // Closed first: a connection going away calls the engine back, which
    // must not happen while it goes.
    tcp_->close();
    serial_->close();
    // The engine talks to the transports and timers while it goes.
    engine_.reset();
}

template <typename Done> bool BoxSession::waitFor(Done done) {
    while (!done() && !failed_ && !interrupted_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return !failed_ && !interrupted_;
}

void BoxSession::stopOnSignals() {
    CallOnSignals(*QCoreApplication::instance(), [this] { interrupted_ = true; });
}

BoxSession::StoppedWrites BoxSession::stopWriting() {
    StoppedWrites stopped;
    stopped.unsent = engine_->dropQueuedWrites();
    const int onItsWay = engine_->unconfirmedChanges();
    // The write on its way is answered or given up within the link's waits.
    while (!quiet() && !failed_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (failed_)
        stopped.unconfirmed = onItsWay;
    return stopped;
}

void BoxSession::stopUpload() {
    engine_->pressUnlinkButton();
}

void BoxSession::start() {
    // Over USB the first device scan starts the search by itself.
    if (connection_.kind != BoxConnection::Kind::Usb &&
        connection_.kind != BoxConnection::Kind::Search)
        engine_->pressLinkButton();
}

bool BoxSession::connect() {
    start();
    return waitFor([this] { return engine_->online(); });
}

bool BoxSession::quiet() const {
    return engine_->acknowledged() && engine_->queuedWrites() == 0;
}

bool BoxSession::waitForQuietLink() {
    return waitFor([this] { return quiet(); });
}

void BoxSession::sendValues(std::span<const StoredValue> values) {
    // Store addresses go straight to the link: committing them would resolve
    // them as view addresses through the panel's current pages.
    for (const StoredValue& v : values) {
        model_.store().setValue(v.tag, v.value);
        engine_->sendParameter(v.tag, v.value);
    }
}

bool BoxSession::write(std::span<const StoredValue> values) {
    sendValues(values);
    return waitForQuietLink();
}

bool BoxSession::recall(ModeList list, int index) {
    // A recall reloads only when it leaves at once, so wait for a quiet link.
    if (!waitForQuietLink())
        return false;
    const int onlineBefore = onlineCount_;
    startRecall(list, index);
    return waitFor([&] { return onlineCount_ > onlineBefore && engine_->online(); });
}

void BoxSession::startRecall(ModeList list, int index) {
    const Tag tag = list == ModeList::System ? command::SystemModeRecall : command::HintModeRecall;
    model_.commitValue(tag, index);
}

bool BoxSession::storeMode(ModeList list, int index, std::string_view name) {
    if (!waitForQuietLink())
        return false;
    if (!startStoreMode(list, index, name))
        return false;
    return waitFor([this] { return engine_->followUp() == LinkState::None && engine_->online(); });
}

bool BoxSession::startStoreMode(ModeList list, int index, std::string_view name) {
    AgreeingPrompter prompter;
    EnginePresetLink link(*engine_);
    DeviceModes modes(model_, prompter, link);
    return modes.store(list, index, name, Language::English);
}

bool BoxSession::upload(PresetKind kind, std::span<const PresetValue> values) {
    if (!waitForQuietLink())
        return false;
    const int onlineBefore = onlineCount_;
    startUpload(kind, values);
    return waitFor([&] { return onlineCount_ > onlineBefore && engine_->online(); });
}

void BoxSession::startUpload(PresetKind kind, std::span<const PresetValue> values) {
    ApplyPresetValues(values, model_.store());
    engine_->enterState(InfoOf(kind).uploadState);
}

void BoxSession::close() {
    engine_->windowClosing();
    QCoreApplication::processEvents();
}

void BoxSession::startTimer(LinkTimer timer, int intervalMs) {
    timers_->start(timer, intervalMs);
}
void BoxSession::stopTimer(LinkTimer timer) {
    timers_->stop(timer);
}

void BoxSession::showLinkStatus(std::string_view, std::string_view english) {
    if (english != lastStatus_) {
        lastStatus_ = english;
        lastPercent_ = -1;
        progress_ << english << '\n';
    }
}

void BoxSession::showProgress(int percent, bool visible) {
    // One line per tenth is enough to see a transfer move.
    if (visible && percent / 10 != lastPercent_ / 10) {
        lastPercent_ = percent;
        progress_ << "  " << percent << "%\n";
    }
}

void BoxSession::showPortTried(std::string_view text) {
    // The console spends a search tick past its last serial port on no name.
    if (text.find_first_not_of(' ') != std::string_view::npos)
        progress_ << "  trying " << text << '\n';
}

void BoxSession::showPrompt(std::string_view, std::string_view english) {
    progress_ << english << '\n';
    // A lost link and a failed search both end with this message.
    if (english.starts_with("Off Line!") && !failed_) {
        failed_ = true;
        const bool overTcp = connection_.kind == BoxConnection::Kind::Tcp;
        failureReason_ =
            LinkFailureText({connection_, overTcp ? tcp_->lastError() : serial_->lastError(),
                             engine_->answered(), usbDeviceSeen_});
        progress_ << "kdsp: " << failureReason_ << '\n';
    }
}

void BoxSession::showMessage(std::string_view text) {
    progress_ << text << '\n';
}

std::vector<std::string> BoxSession::systemPortNames() {
    std::vector<std::string> names;
    for (const QString& name : QtSerialPort::availablePortNames()) {
#ifdef Q_OS_WIN
        names.push_back(name.toStdString());
#else
        names.push_back("/dev/" + name.toStdString());
#endif
    }
    return names;
}

TcpEndpoint BoxSession::tcpEndpoint() {
    // Only the endpoint the user named is ever tried: an empty port skips
    // the TCP stage.
    if (connection_.kind == BoxConnection::Kind::Tcp ||
        connection_.kind == BoxConnection::Kind::Search)
        return {connection_.host, connection_.port};
    return {"", ""};
}

void BoxSession::addHistoryLine(std::string_view line) {
    progress_ << "  " << line << '\n';
}

} // namespace kdsp::cli
