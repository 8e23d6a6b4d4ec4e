#include "link/qt/qt_serial_port.h"

#include <QSerialPortInfo>

namespace kdsp {

QtSerialPort::QtSerialPort(ReceiveHandler onReceived) : onReceived_(std::move(onReceived)) {
    QObject::connect(&port_, &QSerialPort::readyRead, [this] {
        const QByteArray data = port_.readAll();
        if (onReceived_ && !data.isEmpty())
            onReceived_({reinterpret_cast<const std::uint8_t*>(data.constData()),
                         static_cast<std::size_t>(data.size())});
    });
    // A vanished device (the other end of a pseudo-terminal closed, a USB
    // adapter pulled) fails every read from then on, as a read error or a
    // resource error; left open, the port keeps the event loop spinning on
    // it.
    QObject::connect(&port_, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
        if ((e == QSerialPort::ResourceError || e == QSerialPort::ReadError) && port_.isOpen())
            hangUp();
    });
}

QtSerialPort::~QtSerialPort() {
    QObject::disconnect(&port_, nullptr, nullptr, nullptr);
}

void QtSerialPort::hangUp() {
    port_.close();
    if (onHangUp_)
        onHangUp_();
}

bool QtSerialPort::open(const std::string& name) {
    close();
    port_.setPortName(QString::fromStdString(name));
    port_.setBaudRate(QSerialPort::Baud115200);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError code = port_.error();
        error_.kind = code == QSerialPort::PermissionError ? TransportError::Kind::PermissionDenied
                      : code == QSerialPort::DeviceNotFoundError
                          ? TransportError::Kind::NoSuchDevice
                          : TransportError::Kind::Other;
        error_.text = port_.errorString().toStdString();
        return false;
    }
    error_ = {};
    // Pseudo-terminals refuse the modem lines; that is not an open failure.
    port_.setDataTerminalReady(true);
    port_.setRequestToSend(true);
    return true;
}

void QtSerialPort::close() {
    if (port_.isOpen())
        port_.close();
}

void QtSerialPort::flush() {
    if (port_.isOpen())
        port_.flush();
}

bool QtSerialPort::write(ByteView bytes) {
    if (!port_.isOpen())
        return false;
    const auto size = static_cast<qint64>(bytes.size());
    return port_.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

QStringList QtSerialPort::availablePortNames() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    return names;
}

} // namespace kdsp
