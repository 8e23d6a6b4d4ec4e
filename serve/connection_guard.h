#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTimer>

class QTcpSocket;

namespace kdsp::serve {

// Room for a request's line and headers beside the largest body.
inline constexpr qint64 MaxRequestHead = 64 << 10;

struct ConnectionLimits {
    qint64 maxRequest = (1 << 20) + (64 << 10); // a whole request: its head and body
    qint64 maxReplyBacklog = 8 << 20;           // replies a client has not taken yet
    int maxConnections = 256;
    int requestTimeoutMs = 30000; // from a request's first byte to its last
    int idleTimeoutMs = 120000;   // a connection that owes and is owed nothing
};

// Watches one HTTP connection from the moment it is accepted, ahead of the
// HTTP server, which keeps everything a client sends in memory until a
// request is whole. It ends the connection, with a JSON error where the
// client can still hear one, when a request grows past the limit (413),
// takes too long to arrive (408) or its replies pile up unread; an idle
// connection is closed quietly. A refused connection stays open for a
// moment without reading, so that the client can read the reason before
// the connection is reset.
class ConnectionGuard : public QObject {
    Q_OBJECT
public:
    ConnectionGuard(QTcpSocket& socket, const ConnectionLimits& limits);

    // The guard of a connection the listener accepted; nullptr for any other.
    static ConnectionGuard* of(QTcpSocket* socket);

    // The server has a whole request; a reply is owed until replied().
    void requestComplete();
    void replied();
    // The connection became a WebSocket, which keeps limits of its own.
    void release();

private:
    void received();
    void expired();
    void refuse(int status, const char* reason, const QByteArray& message);

    QTcpSocket& socket_;
    ConnectionLimits limits_;
    qint64 partial_ = 0; // bytes of the request that is not whole yet
    int owed_ = 0;
    bool refused_ = false;
    QTimer timer_;
};

// The daemon's listening socket: every connection gets its guard; beyond
// maxConnections at once a new one is answered 503 and closed.
class GuardedListener : public QTcpServer {
    Q_OBJECT
public:
    explicit GuardedListener(ConnectionLimits limits, QObject* parent = nullptr)
        : QTcpServer(parent), limits_(limits) {}

    // Some connection still holds reply bytes the system has not taken.
    bool replying() const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    ConnectionLimits limits_;
    int open_ = 0;
};

} // namespace kdsp::serve
