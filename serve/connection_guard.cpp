#include "serve/connection_guard.h"

#include "serve/api.h"

#include <QTcpSocket>
#include <algorithm>

namespace kdsp::serve {

namespace {

// Long enough for a client to stop sending and read the refusal, short
// enough that refused connections do not pile up.
constexpr int LingerMs = 1000;
// What a refused connection may still hold of what its client sends.
constexpr qint64 RefusedBuffer = 16 << 10;

QByteArray rawReply(int status, const char* reason, const QByteArray& message) {
    const ApiReply error = ErrorReply(status, message.toStdString());
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Type: " + error.contentType +
           "\r\nContent-Length: " + QByteArray::number(error.body.size()) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + error.body;
}

} // namespace

ConnectionGuard::ConnectionGuard(QTcpSocket& socket, const ConnectionLimits& limits)
    : QObject(&socket), socket_(socket), limits_(limits) {
    // Connected before the HTTP server's own handler, so this sees each
    // piece before the server takes it in.
    connect(&socket_, &QTcpSocket::readyRead, this, &ConnectionGuard::received);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ConnectionGuard::expired);
    timer_.start(limits_.idleTimeoutMs);
}

ConnectionGuard* ConnectionGuard::of(QTcpSocket* socket) {
    return socket ? socket->findChild<ConnectionGuard*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void ConnectionGuard::received() {
    const qint64 arrived = socket_.bytesAvailable();
    if (partial_ == 0 && arrived > 0)
        timer_.start(limits_.requestTimeoutMs);
    partial_ += arrived;
    if (socket_.bytesToWrite() > limits_.maxReplyBacklog)
        return socket_.abort(); // it asks and never reads: nobody to tell
    if (partial_ > limits_.maxRequest)
        refuse(413, "Payload Too Large",
               "a request may have at most " + QByteArray::number(limits_.maxRequest) +
                   " bytes with its headers");
}

void ConnectionGuard::requestComplete() {
    partial_ = 0;
    ++owed_;
    // The box may take its time; the client waits for it, so do we.
    timer_.stop();
}

void ConnectionGuard::replied() {
    if (owed_ > 0)
        --owed_;
    if (socket_.bytesToWrite() > limits_.maxReplyBacklog)
        return socket_.abort();
    if (owed_ == 0 && partial_ == 0 && !refused_)
        timer_.start(limits_.idleTimeoutMs);
}

void ConnectionGuard::release() {
    socket_.disconnect(this);
    timer_.stop();
    deleteLater();
}

void ConnectionGuard::expired() {
    if (refused_)
        return socket_.abort();
    if (owed_ > 0)
        return;
    if (partial_ > 0)
        return refuse(408, "Request Timeout",
                      "the request did not arrive within " +
                          QByteArray::number(limits_.requestTimeoutMs / 1000.0) + " s");
    socket_.disconnectFromHost();
}

void ConnectionGuard::refuse(int status, const char* reason, const QByteArray& message) {
    refused_ = true;
    // Nobody reads what comes now: once the small buffer is full the
    // client waits in its own, and can read the reason meanwhile.
    disconnect(&socket_, &QTcpSocket::readyRead, nullptr, nullptr);
    socket_.skip(socket_.bytesAvailable());
    socket_.setReadBufferSize(RefusedBuffer);
    socket_.write(rawReply(status, reason, message));
    socket_.flush();
    timer_.start(LingerMs);
}

bool GuardedListener::replying() const {
    const auto sockets = findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly);
    return std::ranges::any_of(sockets, [](const QTcpSocket* socket) {
        return socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() > 0;
    });
}

void GuardedListener::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (open_ >= limits_.maxConnections) {
        socket->write(rawReply(503, "Service Unavailable",
                               "too many connections at once (" +
                                   QByteArray::number(limits_.maxConnections) + "); try again"));
        socket->disconnectFromHost();
        return;
    }
    auto* guard = new ConnectionGuard(*socket, limits_);
    ++open_;
    connect(guard, &QObject::destroyed, this, [this] { --open_; });
    addPendingConnection(socket);
}

} // namespace kdsp::serve
