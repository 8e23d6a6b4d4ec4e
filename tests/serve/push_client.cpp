/*
 * Subscribes to the daemon's event WebSocket on the loopback address, with optional extra request
 * headers. It appends each text message to messages as a JSON object and sets closed on
 * disconnect. Those signals arrive only while the Qt event loop runs, so callers wait through
 * waitFor, and ofType then filters the kept list by its type field.
 */
#include "push_client.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QTimer>

namespace kdsp::test {

PushClient::PushClient(quint16 port, const QList<QPair<QByteArray, QByteArray>>& headers) {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
        // Text that is not a JSON object is kept as an empty object.
        messages.append(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    QObject::connect(&socket_, &QWebSocket::disconnected, [this] { closed = true; });
    QNetworkRequest request(QUrl(QString("ws://127.0.0.1:%1/api/v1/events").arg(port)));
    for (const auto& [key, value] : headers)
        request.setRawHeader(key, value);
    socket_.open(request);
}

bool PushClient::waitFor(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Sleeps until an event comes, the tick at the latest, so the deadline
    // is seen (with a time limit, processEvents() never sleeps: it spins).
    QTimer tick;
    tick.start(50);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

QList<QJsonObject> PushClient::ofType(const QString& type) const {
    QList<QJsonObject> matching;
    for (const QJsonObject& message : messages)
        if (message.value("type").toString() == type)
            matching.append(message);
    return matching;
}

} // namespace kdsp::test
