/*
 * Channels that carry frames to the box and hand received ones to the ChannelListener, tagged with
 * their transport. USB sends each frame as one HID output report to the selected device and
 * ignores reports from any other. Serial and TCP write to a byte stream, and their StreamFramer
 * cuts received bytes back into frames. Each stream channel installs a hang-up handler that logs,
 * closes and tells the listener, and clears it in its destructor so it cannot reach a destroyed
 * channel.
 */
#include "link/frame_channel.h"

namespace kdsp {

std::vector<std::string> UsbChannel::rescan() {
    HidScan scan = ScanHidDevices(hid_);
    // The scan's selection replaces the old one. When nothing is selected, send drops every frame
    // until the next rescan.
    selected_ = std::move(scan.selected);
    return std::move(scan.lines);
}

void UsbChannel::reportReceived(const std::string& deviceId, ByteView data) {
    if (selected_ && selected_->id == deviceId)
        listener_.frameArrived(Transport::Usb, data);
}

void UsbChannel::send(ByteView frame, FrameKind) {
    if (!selected_)
        return;
    const Bytes report = BuildHidReport(frame, selected_->outputReportLength);
    std::string message;
    std::uint32_t code = 0;
    // A failed write is logged with the HID message and code, and the frame is not sent again
    // here.
    if (!hid_.writeReport(selected_->id, report, message, code))
        events_.addHistoryLine(HidErrorLine("WRITE ERROR", message, code));
}

SerialChannel::SerialChannel(SerialPort& port, ChannelListener& listener, LinkEvents& events)
    : port_(port), listener_(listener), events_(events) {
    port_.onHangUp([this] {
        events_.addHistoryLine("HANG-UP: serial port " + name_);
        port_.close();
        listener_.hungUp(Transport::Serial);
    });
}

SerialChannel::~SerialChannel() {
    port_.onHangUp({});
}

bool SerialChannel::open(const std::string& name) {
    name_ = name;
    return !name.empty() && port_.open(name);
}

void SerialChannel::send(ByteView frame, FrameKind kind) {
    if (!port_.isOpen())
        return;
    // A lost value frame shows as a missing acknowledge.
    if (!port_.write(frame) && kind == FrameKind::Block)
        events_.addHistoryLine("WRITE ERROR: serial port " + name_);
}

void SerialChannel::frameReceived(ByteView frame) {
    listener_.frameArrived(Transport::Serial, frame);
}

TcpChannel::TcpChannel(ClientSocket& socket, ChannelListener& listener, LinkEvents& events)
    : socket_(socket), listener_(listener), events_(events) {
    socket_.onHangUp([this] {
        events_.addHistoryLine("HANG-UP: TCP connection closed by the box");
        socket_.close();
        listener_.hungUp(Transport::Tcp);
    });
}

TcpChannel::~TcpChannel() {
    socket_.onHangUp({});
}

void TcpChannel::start(const std::string& host, std::uint16_t port) {
    framer_.reset();
    socket_.start(host, port);
}

void TcpChannel::frameReceived(ByteView frame) {
    listener_.frameArrived(Transport::Tcp, frame);
}

} // namespace kdsp
