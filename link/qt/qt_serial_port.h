#pragma once

#include "link/transports.h"

#include <QSerialPort>
#include <QStringList>
#include <functional>

namespace kdsp {

// The box's serial line on QSerialPort: 115200 8N1, DTR and RTS on, no flow
// control. Received bytes are handed on as they arrive, on the UI thread.
class QtSerialPort : public SerialPort {
public:
    using ReceiveHandler = std::function<void(ByteView)>;

    explicit QtSerialPort(ReceiveHandler onReceived);
    ~QtSerialPort() override;

    bool open(const std::string& name) override;
    void close() override;
    // Hands what is still buffered to the system without waiting, so that a
    // last frame (the sign-off) leaves before the port goes.
    void flush();
    bool isOpen() const override { return port_.isOpen(); }
    bool write(ByteView bytes) override;
    TransportError lastError() const override { return error_; }
    void onHangUp(std::function<void()> handler) override { onHangUp_ = std::move(handler); }

    // The serial ports the system reports, by name.
    static QStringList availablePortNames();

private:
    QSerialPort port_;
    void hangUp();

    ReceiveHandler onReceived_;
    TransportError error_;
    std::function<void()> onHangUp_;
};

} // namespace kdsp
