#pragma once

#include "serve/served_box.h"

#include <QJsonObject>
#include <QObject>
#include <QWebSocket>
#include <memory>
#include <vector>

namespace kdsp::serve {

// The WebSocket clients and what every one of them is told: on joining
// {"type": "hello", "boxes": [...]}, then every change of any box in the
// order it happened, each message with the next "seq". A client that falls
// behind by more than `maxBacklog` bytes is dropped rather than kept in
// memory.
class PushChannel : public QObject, public ServedBox::Observer {
    Q_OBJECT
public:
    PushChannel(const std::vector<std::unique_ptr<ServedBox>>& boxes, int maxClients,
                qint64 maxBacklog = 4 << 20);
    ~PushChannel() override;

    // Takes a client on; refused (closed) beyond maxClients.
    void add(std::unique_ptr<QWebSocket> socket);
    int clients() const { return static_cast<int>(clients_.size()); }

    void valuesChanged(const ServedBox& box, const std::vector<cli::StoredValue>& values) override;
    void stateChanged(const ServedBox& box) override;

private:
    void send(QJsonObject message);
    void drop(QWebSocket* socket);

    const std::vector<std::unique_ptr<ServedBox>>& boxes_;
    int maxClients_;
    qint64 maxBacklog_;
    qint64 seq_ = 0;
    std::vector<std::unique_ptr<QWebSocket>> clients_;
};

} // namespace kdsp::serve
