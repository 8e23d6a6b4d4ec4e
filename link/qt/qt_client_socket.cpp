/*
 * Adapts a QTcpSocket held by value to ClientSocket. The constructor connects the socket's Qt
 * signals to lambdas that pass on the connection, received bytes and hang-ups, and that record
 * errors in error_ for lastError(). The closing_ flag tells our own abort apart from the box
 * dropping the line.
 */
#include "link/qt/qt_client_socket.h"

namespace kdsp {

QtClientSocket::QtClientSocket(ReceiveHandler onReceived, ConnectedHandler onConnected)
    : onReceived_(std::move(onReceived)), onConnected_(std::move(onConnected)) {
    QObject::connect(&socket_, &QTcpSocket::connected, [this] {
        if (onConnected_)
            onConnected_();
    });
    QObject::connect(
        &socket_, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError code) {
            using Kind = TransportError::Kind;
            // Only two socket errors get their own kind; every other code, such as a timeout,
            // becomes Other, and Qt's text is kept for display.
            error_.kind = code == QAbstractSocket::HostNotFoundError ? Kind::HostNotFound
                          : code == QAbstractSocket::ConnectionRefusedError
                              ? Kind::ConnectionRefused
                              : Kind::Other;
            error_.text = socket_.errorString().toStdString();
        });
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
        const QByteArray data = socket_.readAll();
        if (onReceived_ && !data.isEmpty())
            onReceived_({reinterpret_cast<const std::uint8_t*>(data.constData()),
                         static_cast<std::size_t>(data.size())});
    });
    // closing_ is true only around socket_.abort() in close(), so a disconnected signal raised
    // from inside that call is not reported as a hang-up.
    QObject::connect(&socket_, &QTcpSocket::disconnected, [this] {
        if (!closing_ && onHangUp_)
            onHangUp_();
    });
}

QtClientSocket::~QtClientSocket() {
    // Closing on the way out is no hang-up, and nobody is left to tell.
    QObject::disconnect(&socket_, nullptr, nullptr, nullptr);
}

void QtClientSocket::start(const std::string& host, std::uint16_t port) {
    close();
    // Clearing error_ after close() means lastError() describes only this attempt.
    error_ = {};
    socket_.connectToHost(QString::fromStdString(host), port);
}

void QtClientSocket::close() {
    closing_ = true;
    socket_.abort();
    closing_ = false;
}

void QtClientSocket::flush() {
    if (isConnected())
        socket_.flush();
}

bool QtClientSocket::isConnected() const {
    return socket_.state() == QAbstractSocket::ConnectedState;
}

void QtClientSocket::send(ByteView bytes) {
    if (!isConnected())
        return;
    socket_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

} // namespace kdsp
