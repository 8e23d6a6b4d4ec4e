#pragma once

#include "serve/access_policy.h"
#include "serve/api.h"
#include "serve/push_channel.h"
#include "serve/rate_limit.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>

namespace kdsp::serve {

struct FrontLimits {
    qint64 maxBody = 1 << 20; // a whole-setup preset is far smaller
    int requestsPerSecond = 200;
};

// The daemon's door: every request passes the access policy, the rate and
// size limits before it reaches the API, the phone page or the push
// channel (/api/v1/events). Refusals are JSON errors like the API's own.
class HttpFront : public QAbstractHttpServer {
    Q_OBJECT
public:
    HttpFront(Api& api, PushChannel& push, AccessPolicy policy, FrontLimits limits);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void acceptWebSockets();
    void page(const QHttpServerRequest& request, const Reply& reply);
    void login(const QHttpServerRequest& request, QTcpSocket* socket);

    Api& api_;
    PushChannel& push_;
    AccessPolicy policy_;
    FrontLimits limits_;
    RateLimit rate_;
    QElapsedTimer clock_;
};

} // namespace kdsp::serve
