#pragma once

#include <QJsonObject>
#include <QList>
#include <QNetworkRequest>
#include <QWebSocket>
#include <functional>

namespace kdsp::test {

// A WebSocket client of the daemon's push channel that keeps every message.
class PushClient {
public:
    explicit PushClient(quint16 port, const QList<QPair<QByteArray, QByteArray>>& headers = {});

    // Runs the event loop until `done` holds; false after `timeoutMs`.
    bool waitFor(const std::function<bool()>& done, int timeoutMs = 60000);
    bool waitForHello() {
        return waitFor([this] { return !messages.isEmpty() || closed; });
    }
    // The messages of one type, in the order received.
    QList<QJsonObject> ofType(const QString& type) const;

    QList<QJsonObject> messages;
    bool closed = false;

private:
    QWebSocket socket_;
};

} // namespace kdsp::test
