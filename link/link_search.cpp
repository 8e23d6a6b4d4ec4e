// The search for the box: once a second, USB first, then each listed
// serial port, then TCP.

#include "link/link_engine.h"
#include "link/link_state_texts.h"

#include <array>
#include <charconv>

namespace kdsp {

namespace {

// Connect requests over USB before the search moves on (tries 1..9).
constexpr int UsbTries = 10;
// TCP stage ticks: two requests, failure on the third.
constexpr int TcpTries = 3;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A whole number 1..65535, nothing else.
std::optional<std::uint16_t> parsePort(std::string_view text) {
    text = trimmed(text);
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace

void LinkEngine::searchTick() {
    if (!timerRunning(LinkTimer::Search))
        return;
    showProgress(true);
    if (answered_) {
        transferIntervalMs_ = channel().transferIntervalMs();
        enterState(LinkState::Linking);
        return;
    }
    // The stage of the transport the search is at, by transport.
    static constexpr std::array<void (LinkEngine::*)(), 3> Stages = {
        &LinkEngine::searchUsb, &LinkEngine::searchSerial, &LinkEngine::searchTcp};
    (this->*Stages[index(transport_)])();
}

int LinkEngine::selectedSerialPort() {
    const auto count = static_cast<int>(endpoints_.serialPortNames().size());
    return selectedPort_ >= 0 && selectedPort_ < count ? selectedPort_ : -1;
}

void LinkEngine::selectSerialPort(int index) {
    const auto count = static_cast<int>(endpoints_.serialPortNames().size());
    selectedPort_ = index >= 0 && index < count ? index : -1;
}

void LinkEngine::searchUsb() {
    ++searchTries_;
    if (usb_.present() && searchTries_ < UsbTries) {
        sendConnectRequest();
        events_.showPortTried(UsbPortLabel);
        return;
    }
    transport_ = Transport::Serial;
    searchTries_ = 0;
    if (!search_.serial)
        leaveSerialStage();
}

void LinkEngine::searchSerial() {
    if (searchTries_ > lastPortIndex_ + 1 || selectedSerialPort() < 0) {
        leaveSerialStage();
        return;
    }
    if (serial_.isOpen())
        serial_.close();
    const std::vector<std::string> names = endpoints_.serialPortNames();
    const bool listed = static_cast<std::size_t>(searchTries_) < names.size();
    // Past the last entry no port is selected and the tick is spent on an
    // empty name; the next one moves on to TCP.
    selectSerialPort(listed ? searchTries_ : -1);
    const std::string name = listed ? names[static_cast<std::size_t>(searchTries_)] : std::string();
    events_.showPortTried(name);
    lastPortIndex_ = selectedSerialPort();
    if (serial_.open(name))
        sendConnectRequest();
    ++searchTries_;
}

void LinkEngine::leaveSerialStage() {
    if (search_.tcp) {
        startTcpStage();
        return;
    }
    searchTries_ = 0;
    enterState(LinkState::Failed);
}

void LinkEngine::startTcpStage() {
    searchTries_ = 0;
    transport_ = Transport::Tcp;
    if (!beginTcpStage())
        return;
    requestOverTcp();
}

void LinkEngine::searchTcp() {
    // The stage started from the serial stage keeps its connection: starting
    // it again would drop the connect request already on its way.
    if (searchTries_ == 0 && !tcpStageStarted_ && !beginTcpStage())
        return;
    if (++searchTries_ < TcpTries) {
        requestOverTcp();
        return;
    }
    searchTries_ = 0;
    enterState(LinkState::Failed); // closes the connection
}

bool LinkEngine::beginTcpStage() {
    events_.showPortTried(NetworkPortLabel);
    if (!startTcpConnection()) {
        enterState(LinkState::Failed);
        return false;
    }
    tcpStageStarted_ = true;
    return true;
}

void LinkEngine::requestOverTcp() {
    // A request sent before the connection is up would be lost.
    if (tcp_.isConnected())
        sendConnectRequest();
    else
        tcpRequestWaiting_ = true;
}

void LinkEngine::tcpConnected() {
    if (!tcpRequestWaiting_ || transport_ != Transport::Tcp || !timerRunning(LinkTimer::Search))
        return;
    tcpRequestWaiting_ = false;
    sendConnectRequest();
}

bool LinkEngine::startTcpConnection() {
    const TcpEndpoint endpoint = endpoints_.tcpEndpoint();
    const std::optional<std::uint16_t> port = parsePort(endpoint.port);
    if (!port) {
        events_.addHistoryLine("TCP port \"" + endpoint.port +
                               "\" is not a whole number 1..65535: TCP skipped");
        return false;
    }
    tcp_.start(endpoint.host, *port);
    return true;
}

} // namespace kdsp
