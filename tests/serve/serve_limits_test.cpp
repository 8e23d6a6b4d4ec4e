// Clients that misbehave on purpose or by accident: bodies without end,
// requests cut short, messages on the push channel, replies never read,
// more connections than the daemon takes. Each is cut off with its reason
// while the daemon's memory stays small and other clients are served.
#include "serve_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kdsp::test {
namespace {

const QStringList UnreachableBox{"--tcp", "127.0.0.1:1"};
constexpr qint64 MiB = 1 << 20;

qint64 residentBytes(const QProcess& process) {
    QFile status(QString("/proc/%1/status").arg(process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Whether the daemon ends the connection within 30 s. A client that reads
// nothing learns of it by writing: blank lines, which HTTP lets come
// between requests.
bool hungUp(QTcpSocket& socket) {
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (socket.state() != QAbstractSocket::ConnectedState || socket.write("\r\n") < 0 ||
            !socket.waitForBytesWritten(100))
            return socket.state() != QAbstractSocket::ConnectedState ||
                   socket.error() != QAbstractSocket::SocketTimeoutError;
        QThread::msleep(20);
    }
    return false;
}

std::unique_ptr<QTcpSocket> connectTo(quint16 port) {
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost("127.0.0.1", port);
    return socket->waitForConnected(5000) ? std::move(socket) : nullptr;
}

// Sends `head`, then up to `total` bytes in pieces for as long as the
// daemon neither answers nor hangs up; gives what came back.
QByteArray sendUntilAnswered(QTcpSocket& socket, const QByteArray& head, qint64 total) {
    socket.write(head);
    const QByteArray piece(64 << 10, 'a');
    for (qint64 sent = 0; sent < total && socket.state() == QAbstractSocket::ConnectedState;
         sent += piece.size()) {
        socket.write(piece);
        socket.waitForBytesWritten(1000);
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(1))
            break;
    }
    QByteArray answer = socket.readAll();
    while (!answer.contains("}}") && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer;
}

int statusOf(const QByteArray& answer) {
    return answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : 0;
}

TEST(ServeLimitsTest, RequestsTooLargeOrTooSlowAreAnsweredAndCutOff) {
    ServeProcess serve(UnreachableBox +
                       QStringList{"--max-body", "1000", "--request-timeout", "1"});
    ASSERT_TRUE(serve.started());
    const QByteArray music = "/api/v1/boxes/box1/params/system.volume.music";
    struct Case {
        const char* what;
        QByteArray head;
        qint64 rest; // bytes sent after the head, at most
        int status;
    };
    const Case cases[] = {
        {"a body far past the limit",
         "PUT " + music + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 67108864\r\n\r\n",
         64 * MiB, 413},
        {"a body sent in chunks without end",
         "PUT " + music + " HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n" +
             "10000000\r\n",
         64 * MiB, 413},
        {"a head that never ends",
         "GET /api/v1/boxes HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ", 64 * MiB, 413},
        {"a body cut short",
         "PUT " + music + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 500\r\n\r\n{\"va", 0,
         408},
        {"a head cut short", "GET /api/v1/boxes HTTP/1.1\r\nHost: 12", 0, 408},
    };
    const qint64 before = residentBytes(serve.process());
    for (const Case& c : cases) {
        const auto socket = connectTo(serve.port());
        ASSERT_TRUE(socket) << c.what;
        const QByteArray answer = sendUntilAnswered(*socket, c.head, c.rest);
        EXPECT_EQ(statusOf(answer), c.status) << c.what << ": " << answer.left(200).constData();
        EXPECT_TRUE(answer.contains("\"status\":" + QByteArray::number(c.status))) << c.what;
        EXPECT_LT(residentBytes(serve.process()) - before, 32 * MiB) << c.what;
        EXPECT_EQ(Http(serve.port(), "GET", "/api/v1/boxes").status, 200) << c.what;
    }
}

TEST(ServeLimitsTest, RepliesNeverReadEndTheConnection) {
    ServeProcess serve(UnreachableBox + QStringList{"--rate", "1000000"});
    ASSERT_TRUE(serve.started());
    ASSERT_EQ(Http(serve.port(), "GET", "/api/v1/boxes").status, 200);
    const qint64 before = residentBytes(serve.process());
    // Thousands of requests for the API description (27 kB each), asked
    // at once and never read: without a limit the daemon keeps them all.
    const auto socket = connectTo(serve.port());
    ASSERT_TRUE(socket);
    socket->setReadBufferSize(4096);
    const QByteArray request = "GET /api/v1/openapi.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (int i = 0; i < 6000; ++i)
        socket->write(request);
    EXPECT_TRUE(hungUp(*socket));
    EXPECT_LT(residentBytes(serve.process()) - before, 48 * MiB);
    EXPECT_EQ(Http(serve.port(), "GET", "/api/v1/boxes").status, 200);
}

TEST(ServeLimitsTest, APushClientSendingAHugeMessageIsClosed) {
    ServeProcess serve(UnreachableBox);
    ASSERT_TRUE(serve.started());
    ASSERT_EQ(Http(serve.port(), "GET", "/api/v1/boxes").status, 200);
    const qint64 before = residentBytes(serve.process());
    const auto socket = connectTo(serve.port());
    ASSERT_TRUE(socket);
    socket->write("GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                  "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                  "Sec-WebSocket-Version: 13\r\n\r\n");
    QByteArray handshake;
    while (!handshake.contains("\r\n\r\n") && socket->waitForReadyRead(5000))
        handshake += socket->readAll();
    ASSERT_TRUE(handshake.startsWith("HTTP/1.1 101")) << handshake.constData();
    // One masked text frame of 64 MiB; the mask of zeros leaves the bytes as they are.
    QByteArray frame("\x81\xff", 2);
    for (int shift = 56; shift >= 0; shift -= 8)
        frame += static_cast<char>(((64 * MiB) >> shift) & 0xff);
    frame += QByteArray(4, '\0');
    sendUntilAnswered(*socket, frame, 64 * MiB);
    EXPECT_TRUE(hungUp(*socket));
    EXPECT_LT(residentBytes(serve.process()) - before, 32 * MiB);
    EXPECT_EQ(Http(serve.port(), "GET", "/api/v1/boxes").status, 200);
}

TEST(ServeLimitsTest, ConnectionsPastTheLimitAreRefusedUntilOneCloses) {
    ServeProcess serve(UnreachableBox + QStringList{"--max-connections", "3"});
    ASSERT_TRUE(serve.started());
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 3; ++i) {
        idle.push_back(connectTo(serve.port()));
        ASSERT_TRUE(idle.back());
    }
    const HttpAnswer refused = Http(serve.port(), "GET", "/api/v1/boxes");
    EXPECT_EQ(refused.status, 503);
    EXPECT_TRUE(refused.json().value("error").toObject().value("message").toString().contains(
        "too many connections"));

    idle.pop_back();
    const QDeadlineTimer deadline(30000);
    int status = 0;
    while (status != 200 && !deadline.hasExpired())
        status = Http(serve.port(), "GET", "/api/v1/boxes").status;
    EXPECT_EQ(status, 200);
}

} // namespace
} // namespace kdsp::test
