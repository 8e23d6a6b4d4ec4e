#pragma once

#include "link/transports.h"

#include <QTcpSocket>
#include <functional>

namespace kdsp {

// The box's TCP link on QTcpSocket. Socket errors are silent: the search
// simply hears no answer. Received bytes are handed on as they arrive.
class QtClientSocket : public ClientSocket {
public:
    using ReceiveHandler = std::function<void(ByteView)>;
    using ConnectedHandler = std::function<void()>;

    QtClientSocket(ReceiveHandler onReceived, ConnectedHandler onConnected);
    ~QtClientSocket() override;

    void start(const std::string& host, std::uint16_t port) override;
    void close() override;
    // Hands what is still buffered to the system without waiting, so that a
    // last frame (the sign-off) leaves before the socket goes.
    void flush();
    void send(ByteView bytes) override;
    bool isConnected() const override;
    TransportError lastError() const override { return error_; }
    void onHangUp(std::function<void()> handler) override { onHangUp_ = std::move(handler); }

private:
    QTcpSocket socket_;
    ReceiveHandler onReceived_;
    ConnectedHandler onConnected_;
    TransportError error_;
    std::function<void()> onHangUp_;
    bool closing_ = false; // our own close, not the box's
};

} // namespace kdsp
