/*
 * Starts kdsp-serve as a child with a private config home and reads its port from the line it
 * prints when it starts listening; tests then reach it through Http. waitOnline polls a box's
 * route until the box reports online. The destructor terminates the child and kills it if it
 * lingers. Http opens one connection per call and sends a request that always carries Host and
 * Content-Length. It then reads until the head and Content-Length bytes of body have arrived. A
 * failed connect, an early close or the two-minute limit gives a default HttpAnswer, whose json()
 * is an empty object.
 */
#include "serve_process.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>

namespace kdsp::test {

ServeProcess::ServeProcess(const QStringList& arguments) {
    QStringList all = arguments;
    // Without --listen the daemon binds loopback on port 0, so the system picks a free port.
    if (!all.contains("--listen"))
        all << "--listen"
            << "127.0.0.1:0";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", home_.path());
    // KDSP_BOX is removed so only the test's arguments name a box.
    environment.remove("KDSP_BOX");
    process_.setProcessEnvironment(environment);
    // A test that crashes or is killed takes its daemon with it: none is
    // left holding its port and its box for the next run.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.start(KDSP_SERVE_PATH, all);
    if (!process_.waitForStarted(5000))
        return;
    // Reads stdout lines until the "listening on" announcement. The port is the text after the
    // last colon, with its final character dropped. If no such line comes before a 10 s wait runs
    // out, the constructor returns without a port.
    while (process_.waitForReadyRead(10000)) {
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        const qsizetype colon = line.lastIndexOf(':');
        if (line.startsWith("kdsp-serve: listening on ") && colon > 0) {
            port_ = static_cast<quint16>(line.mid(colon + 1).chopped(1).toUInt());
            return;
        }
    }
}

// SIGTERM lets the daemon shut down on its own; it is killed only if it is still running after 5
// s.
ServeProcess::~ServeProcess() {
    process_.terminate();
    if (!process_.waitForFinished(5000))
        process_.kill();
}

// Polls every 50 ms. An unreachable daemon gives an empty answer whose state is never "online", so
// the loop waits out the deadline and returns false.
bool ServeProcess::waitOnline(const QString& name, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const HttpAnswer answer = Http(port_, "GET", "/api/v1/boxes/" + name.toUtf8());
        if (answer.json().value("state").toString() == "online")
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Names compare case-insensitively. The first match wins, and a missing header gives an empty
// array.
QByteArray HttpAnswer::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QJsonObject HttpAnswer::json() const {
    return QJsonDocument::fromJson(body).object();
}

HttpAnswer Http(quint16 port, const QByteArray& method, const QByteArray& path,
                const QByteArray& body, const Headers& headers) {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", port);
    if (!socket.waitForConnected(5000))
        return {};
    QByteArray request = method + ' ' + path + " HTTP/1.1\r\n";
    // A caller's Host header replaces the default one, which lets tests present a non-loopback
    // Host.
    bool hostGiven = false;
    for (const auto& [key, value] : headers) {
        hostGiven = hostGiven || key.compare("Host", Qt::CaseInsensitive) == 0;
        request += key + ": " + value + "\r\n";
    }
    if (!hostGiven)
        request += "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    // Content-Length is always sent, 0 for an empty body, and a blank line ends the head.
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    socket.write(request);

    QByteArray received;
    HttpAnswer answer;
    qsizetype bodyStart = -1;
    qsizetype length = -1;
    const QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired()) {
        // The head is parsed only once. The status is the second space-separated word of the first
        // line, and each header line is split at its first colon.
        if (bodyStart < 0) {
            bodyStart = received.indexOf("\r\n\r\n");
            if (bodyStart >= 0) {
                const QList<QByteArray> lines = received.left(bodyStart).split('\n');
                answer.status = lines.value(0).split(' ').value(1).toInt();
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const qsizetype colon = lines[i].indexOf(':');
                    if (colon > 0)
                        answer.headers.append(
                            {lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
                }
                // Steps past the four bytes of the blank line. Without a Content-Length header the
                // length is 0, because an empty value converts to 0.
                bodyStart += 4;
                length = answer.header("Content-Length").toLongLong();
            }
        }
        // Returns as soon as the body is complete. Any bytes beyond Content-Length are left out.
        if (bodyStart >= 0 && received.size() - bodyStart >= length) {
            answer.body = received.mid(bodyStart, length);
            return answer;
        }
        // A one-second wait that times out while the connection is still open just loops again;
        // only a closed socket ends the read early.
        if (!socket.waitForReadyRead(1000) && socket.state() != QAbstractSocket::ConnectedState)
            break;
        received += socket.readAll();
    }
    return {};
}

} // namespace kdsp::test
