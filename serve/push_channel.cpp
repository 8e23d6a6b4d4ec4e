/*
 * Sends every WebSocket client a hello with all boxes' current state, then each box change, as
 * compact JSON text. The channel owns its clients through unique_ptrs in clients_, removes them
 * via drop when they disconnect or fall behind, and numbers messages with seq_, so hello carries
 * the last number used.
 */
#include "serve/push_channel.h"

#include "serve/box_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace kdsp::serve {

namespace {

constexpr quint64 MaxIncomingMessage = 4096;

} // namespace

PushChannel::PushChannel(const std::vector<std::unique_ptr<ServedBox>>& boxes, int maxClients,
                         qint64 maxBacklog)
    : boxes_(boxes), maxClients_(maxClients), maxBacklog_(maxBacklog) {}

PushChannel::~PushChannel() {
    // Disconnecting first keeps signals of sockets destroyed with clients_ from reaching drop on a
    // half-destroyed channel.
    for (auto& socket : clients_)
        socket->disconnect(this);
}

void PushChannel::add(std::unique_ptr<QWebSocket> socket) {
    if (clients() >= maxClients_) {
        // 1013: try again later.
        socket->close(static_cast<QWebSocketProtocol::CloseCode>(1013), "too many clients");
        socket.release()->deleteLater();
        return;
    }
    QWebSocket* raw = socket.get();
    connect(raw, &QWebSocket::disconnected, this, [this, raw] { drop(raw); });
    // Clients only listen; anything they send is ignored, and a message
    // longer than this ends the connection before it fills the memory.
    raw->setMaxAllowedIncomingFrameSize(MaxIncomingMessage);
    raw->setMaxAllowedIncomingMessageSize(MaxIncomingMessage);
    QJsonArray boxes;
    for (const auto& box : boxes_)
        boxes.append(BoxJson(*box));
    // hello carries seq_ unchanged, so a client knows the next change will be numbered one higher.
    const QJsonObject hello{{"type", "hello"}, {"seq", seq_}, {"boxes", boxes}};
    raw->sendTextMessage(QString::fromUtf8(QJsonDocument(hello).toJson(QJsonDocument::Compact)));
    clients_.push_back(std::move(socket));
}

void PushChannel::drop(QWebSocket* socket) {
    const auto it =
        std::ranges::find_if(clients_, [socket](const auto& c) { return c.get() == socket; });
    if (it == clients_.end())
        return;
    // drop usually runs inside the socket's own disconnected signal, so the socket is deleted
    // later, not here.
    it->release()->deleteLater();
    clients_.erase(it);
}

void PushChannel::send(QJsonObject message) {
    message["seq"] = ++seq_;
    const QString text = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
    // Laggards are collected first, since drop erases from clients_ and would break this loop.
    std::vector<QWebSocket*> behind;
    for (const auto& client : clients_) {
        client->sendTextMessage(text);
        if (client->bytesToWrite() > maxBacklog_)
            behind.push_back(client.get());
    }
    for (QWebSocket* socket : behind) {
        // Disconnecting before abort keeps the disconnected signal from reaching drop, so drop
        // runs once, here.
        socket->disconnect(this);
        socket->abort();
        drop(socket);
    }
}

void PushChannel::valuesChanged(const ServedBox& box, const std::vector<cli::StoredValue>& values) {
    send(ValuesMessage(box, values));
}

void PushChannel::stateChanged(const ServedBox& box) {
    send(BoxMessage(box));
}

} // namespace kdsp::serve
