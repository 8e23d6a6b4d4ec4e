#pragma once

#include "link/frame_codec.h"
#include "link/hid_scan.h"
#include "link/link_events.h"
#include "link/stream_framer.h"
#include "link/transports.h"
#include "link/write_pacing.h"

#include <optional>
#include <string>

namespace kdsp {

inline constexpr int TransferIntervalMs = 50;
inline constexpr int TcpTransferIntervalMs = 160;

enum class FrameKind {
    Value, // a 9-byte read or write: a lost one shows as a missing answer
    Block, // any other frame (text commands, name reads, page uploads)
};

// What a channel hands back to the link.
class ChannelListener {
public:
    virtual ~ChannelListener() = default;
    // One received block for the decoder: a whole USB report or one frame
    // out of a byte stream.
    virtual void frameArrived(Transport transport, ByteView block) = 0;
    // A stream frame came damaged; it is not handed on.
    virtual void frameDamaged() = 0;
    // A stream acknowledge, already recognised by the framer.
    virtual void acknowledgeArrived() = 0;
    // The port or connection went away under the link; the channel has
    // already closed it and said so in the history.
    virtual void hungUp(Transport transport) = 0;
};

// One way to the box: frames go out through send(), received bytes come
// back through the listener as whole frames. The link uses whichever
// channel its search settled on and does not otherwise care which it is.
class FrameChannel {
public:
    virtual ~FrameChannel() = default;
    virtual Transport transport() const = 0;
    virtual void send(ByteView frame, FrameKind kind) = 0;
    virtual void close() = 0;
    // How long a write waits for its acknowledge, in pacing ticks, and how
    // often a bulk transfer ticks.
    virtual int writeAckWaitTicks() const { return WriteAckWaitTicks; }
    virtual int transferIntervalMs() const { return TransferIntervalMs; }
};

// USB: reports to and from the box's HID device.
class UsbChannel : public FrameChannel {
public:
    UsbChannel(HidService& hid, ChannelListener& listener, LinkEvents& events)
        : hid_(hid), listener_(listener), events_(events) {}

    Transport transport() const override { return Transport::Usb; }
    void send(ByteView frame, FrameKind kind) override;
    // The devices stay taken until the next scan.
    void close() override {}

    // Takes every device of the box's vendor again and selects the box;
    // returns the device list.
    std::vector<std::string> rescan();
    bool present() const { return selected_.has_value(); }
    // One input report, without its report ID byte; only the selected box is heard.
    void reportReceived(const std::string& deviceId, ByteView data);

private:
    HidService& hid_;
    ChannelListener& listener_;
    LinkEvents& events_;
    std::optional<HidDeviceInfo> selected_;
};

// A serial port, its byte stream cut into frames.
class SerialChannel : public FrameChannel, private FramerListener {
public:
    SerialChannel(SerialPort& port, ChannelListener& listener, LinkEvents& events);
    ~SerialChannel() override;
    SerialChannel(const SerialChannel&) = delete;
    SerialChannel& operator=(const SerialChannel&) = delete;

    Transport transport() const override { return Transport::Serial; }
    void send(ByteView frame, FrameKind kind) override;
    void close() override { port_.close(); }

    // Remembers the name for the history even when the port will not open.
    bool open(const std::string& name);
    bool isOpen() const { return port_.isOpen(); }
    void feed(ByteView bytes) { framer_.feed(bytes); }
    void resetFraming() { framer_.reset(); }

private:
    void frameReceived(ByteView frame) override;
    // As the decoder would judge it, without reading it again.
    void frameDamaged(ByteView) override { listener_.frameDamaged(); }
    void acknowledgeReceived() override { listener_.acknowledgeArrived(); }

    SerialPort& port_;
    ChannelListener& listener_;
    LinkEvents& events_;
    StreamFramer framer_{*this};
    std::string name_;
};

// A TCP connection, its byte stream cut into frames. A venue's network is
// slower than a cable, so writes and transfers get longer.
class TcpChannel : public FrameChannel, private FramerListener {
public:
    TcpChannel(ClientSocket& socket, ChannelListener& listener, LinkEvents& events);
    ~TcpChannel() override;
    TcpChannel(const TcpChannel&) = delete;
    TcpChannel& operator=(const TcpChannel&) = delete;

    Transport transport() const override { return Transport::Tcp; }
    void send(ByteView frame, FrameKind) override { socket_.send(frame); }
    void close() override { socket_.close(); }
    int writeAckWaitTicks() const override { return TcpWriteAckWaitTicks; }
    int transferIntervalMs() const override { return TcpTransferIntervalMs; }

    // A new connection starts with a clean framer.
    void start(const std::string& host, std::uint16_t port);
    bool isConnected() const { return socket_.isConnected(); }
    void feed(ByteView bytes) { framer_.feed(bytes); }

private:
    void frameReceived(ByteView frame) override;
    void frameDamaged(ByteView) override { listener_.frameDamaged(); }
    void acknowledgeReceived() override { listener_.acknowledgeArrived(); }

    ClientSocket& socket_;
    ChannelListener& listener_;
    LinkEvents& events_;
    StreamFramer framer_{*this};
};

} // namespace kdsp
