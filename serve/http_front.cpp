/*
 * Receives every HTTP request and WebSocket handshake of the daemon and decides, in a fixed order,
 * who answers. handleRequest checks the rate limit, the body size, CORS preflights and /login
 * before the access policy, then hands the request to the Api or to the built-in page files. Each
 * answer goes out through a Reply closure that writes status, type and body with no-store, nosniff
 * and, for allowed origins, CORS headers, then tells the connection's ConnectionGuard that the
 * owed reply was sent. Upgrades are judged in handleRequest before the switch and again in
 * acceptWebSockets on the finished handshake; only sockets at /api/v1/events that pass both reach
 * the PushChannel.
 */
#include "serve/http_front.h"

#include "serve/connection_guard.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QWebSocket>
#include <memory>

namespace kdsp::serve {

namespace {

const QString EventsPath = "/api/v1/events";

// The Api matches on these upper-case names; any other method reaches it as OTHER.
std::string methodName(QHttpServerRequest::Method method) {
    using M = QHttpServerRequest::Method;
    switch (method) {
    case M::Get:
        return "GET";
    case M::Put:
        return "PUT";
    case M::Post:
        return "POST";
    case M::Delete:
        return "DELETE";
    case M::Head:
        return "HEAD";
    case M::Options:
        return "OPTIONS";
    case M::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

struct PageFile {
    const char* path;
    const char* resource;
    const char* type;
};
// Only these exact paths are served from the built-in resources, so '/index.html' gets a 404 from
// page().
constexpr PageFile PageFiles[] = {
    {"/", ":/kdsp/serve/page/index.html", "text/html; charset=utf-8"},
    {"/style.css", ":/kdsp/serve/page/style.css", "text/css; charset=utf-8"},
    {"/app.js", ":/kdsp/serve/page/app.js", "text/javascript; charset=utf-8"},
    {"/texts.js", ":/kdsp/serve/page/texts.js", "text/javascript; charset=utf-8"},
};

bool isUpgrade(const QHttpServerRequest& request) {
    // The value is compared case-insensitively, so 'Upgrade: WebSocket' counts too.
    return request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

} // namespace

HttpFront::HttpFront(Api& api, PushChannel& push, AccessPolicy policy, FrontLimits limits)
    : api_(api), push_(push), policy_(std::move(policy)), limits_(limits),
      rate_(limits.requestsPerSecond) {
    // rate_ is fed clock_.elapsed(), milliseconds since this front was built, so all peers share
    // one time line.
    clock_.start();
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &HttpFront::acceptWebSockets);
}

void HttpFront::acceptWebSockets() {
    // Drains every waiting socket, since one signal may stand for several connections.
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        const QNetworkRequest handshake = socket->request();
        // The same checks as in handleRequest, now on the finished handshake; a socket that passed
        // there spends a second rate token here.
        const auto refusal =
            policy_.check(handshake.rawHeader("Host"), socket->origin().toLatin1(),
                          handshake.rawHeader("Authorization"), handshake.rawHeader("Cookie"));
        const bool allowed = !refusal && socket->requestUrl().path() == EventsPath &&
                             rate_.allow(socket->peerAddress().toString(), clock_.elapsed());
        if (!allowed) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated,
                          refusal ? refusal->reason : "not here");
            // Ownership leaves the unique_ptr so the socket is not destroyed at the end of this
            // iteration; the event loop frees it later.
            socket.release()->deleteLater();
            continue;
        }
        push_.add(std::move(socket));
    }
}

bool HttpFront::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // The server asks before it turns a connection into a WebSocket: true
    // lets it, false has it call missingHandler and hang up.
    if (isUpgrade(request)) {
        const auto refusal = policy_.check(request.value("Host"), request.value("Origin"),
                                           request.value("Authorization"), request.value("Cookie"));
        const bool here = request.url().path() == EventsPath;
        if (!refusal && here && rate_.allow(request.remoteAddress().toString(), clock_.elapsed())) {
            // Once the connection becomes a WebSocket the guard's timeouts and byte counts no
            // longer apply, so it stops watching before the switch.
            if (ConnectionGuard* guard = ConnectionGuard::of(socket))
                guard->release();
            return true;
        }
        QHttpServerResponder responder = makeResponder(request, socket);
        // The policy's refusal wins; otherwise the right path means only the rate failed (429),
        // and any other path gets 404.
        const ApiReply error = refusal ? ErrorReply(refusal->status, refusal->reason.toStdString())
                               : here  ? ErrorReply(429, "too many requests; slow down")
                                       : ErrorReply(404, "WebSockets are served at /api/v1/events");
        responder.write(error.body, error.contentType,
                        static_cast<QHttpServerResponder::StatusCode>(error.status));
        // False makes the server call missingHandler, which returns at once for upgrades, so this
        // error is the only answer.
        return false;
    }
    // The reply may come after the box has answered; by then the client
    // may have gone.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    // QPointer turns null once the socket is deleted, so a late reply for a gone client is
    // dropped; the shared_ptr lets every copy of the Reply closure write through one responder.
    QPointer<QTcpSocket> alive(socket);
    QPointer<ConnectionGuard> guard(ConnectionGuard::of(socket));
    // From here a reply is owed: every branch below ends in replied(), directly or through reply,
    // which restarts the idle timer once nothing is owed.
    if (guard)
        guard->requestComplete();
    const auto replied = [guard] {
        if (guard)
            guard->replied();
    };
    const QByteArray origin = request.value("Origin");
    // CORS headers go out only when the request carries an Origin the policy allows; that exact
    // origin is echoed back with Vary: Origin.
    const bool cors = !origin.isEmpty() && policy_.originAllowed(origin);
    const Reply reply = [responder, alive, cors, origin, replied](ApiReply r) {
        if (!alive)
            return;
        responder->writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(r.status));
        responder->writeHeader("Content-Type", r.contentType);
        responder->writeHeader("Content-Length", QByteArray::number(r.body.size()));
        responder->writeHeader("Cache-Control", "no-store");
        responder->writeHeader("X-Content-Type-Options", "nosniff");
        if (cors) {
            responder->writeHeader("Access-Control-Allow-Origin", origin);
            responder->writeHeader("Vary", "Origin");
        }
        responder->writeBody(r.body);
        replied();
    };

    // The rate limit comes first, so preflights, logins and unauthorised requests spend a token
    // too; at the default 200 a second, a peer that has used its burst of 400 gets 429 until time
    // refills it.
    if (!rate_.allow(request.remoteAddress().toString(), clock_.elapsed())) {
        reply(ErrorReply(429, "too many requests; slow down"));
        return true;
    }
    // maxBody limits the body alone while the guard's limit adds room for the head, so with the
    // default 1048576 a body of 1048577 bytes arrives whole and is answered 413 here.
    if (request.body().size() > limits_.maxBody) {
        reply(ErrorReply(413, "a request body may have at most " + std::to_string(limits_.maxBody) +
                                  " bytes"));
        return true;
    }
    const QString path = request.url().path();
    const std::string method = methodName(request.method());
    // A preflight from an allowed origin gets 204 before the access policy, since browsers send it
    // without credentials; an OPTIONS from any other origin falls through to the policy and the
    // API.
    if (method == "OPTIONS" && cors) {
        // This path writes directly instead of through reply, so it must check alive itself.
        if (!alive)
            return true;
        responder->write(
            QHttpServerResponder::HeaderList{
                {"Access-Control-Allow-Origin", origin},
                {"Access-Control-Allow-Methods", "GET, PUT, POST"},
                {"Access-Control-Allow-Headers", "Authorization, Content-Type"},
                {"Access-Control-Max-Age", "600"},
                {"Vary", "Origin"},
                {"Content-Length", "0"}},
            QHttpServerResponder::StatusCode::NoContent);
        replied();
        return true;
    }
    // /login carries the token itself and sets the cookie, so it comes before the policy would ask
    // for one.
    if (path == "/login") {
        login(request, socket);
        replied();
        return true;
    }
    // Everything past here needs the policy's approval, judged from Host, Origin, Authorization
    // and Cookie.
    if (const auto refusal =
            policy_.check(request.value("Host"), origin, request.value("Authorization"),
                          request.value("Cookie"))) {
        reply(ErrorReply(refusal->status, refusal->reason.toStdString()));
        return true;
    }
    if (api_.handles(path)) {
        // handleRequest returns at once; the Api may call reply only once the box has answered.
        api_.handle({method, path, request.query(), request.body()}, reply);
        return true;
    }
    page(request, reply);
    return true;
}

void HttpFront::page(const QHttpServerRequest& request, const Reply& reply) {
    const QString path = request.url().path();
    // A matching path with another method gets 405; a path matching no entry gets a 404 naming it.
    for (const PageFile& file : PageFiles) {
        if (path != file.path)
            continue;
        if (request.method() != QHttpServerRequest::Method::Get)
            return reply(ErrorReply(405, "use GET here"));
        QFile resource(file.resource);
        resource.open(QIODevice::ReadOnly);
        return reply({200, file.type, resource.readAll()});
    }
    reply(ErrorReply(404, "no such page: " + path.toStdString()));
}

// /login?token=TOKEN, the link kdsp-serve --print-token shows: sets the
// cookie that lets this browser in and sends it to the page, so the token
// does not stay in the address bar or the history's last entry.
void HttpFront::login(const QHttpServerRequest& request, QTcpSocket* socket) {
    // Answers here are written directly, not through reply; handleRequest calls replied() after
    // this returns.
    QHttpServerResponder responder = makeResponder(request, socket);
    const QByteArray token = request.query().queryItemValue("token").toLatin1();
    // A wrong or missing token gets 401 in the API's JSON error shape, and no cookie.
    if (!policy_.tokenMatches(token)) {
        const QByteArray body = R"({"error":{"status":401,"message":"wrong or missing token"}})";
        responder.write(body, "application/json", QHttpServerResponder::StatusCode::Unauthorized);
        return;
    }
    // Max-Age 31536000 is 365 days; HttpOnly keeps page scripts from reading the cookie and
    // SameSite=Strict keeps other sites' requests from carrying it.
    const QByteArray cookie = QByteArray(AccessPolicy::CookieName) + '=' + token +
                              "; Path=/; HttpOnly; SameSite=Strict; Max-Age=31536000";
    // 303 makes the browser follow with a GET of /, which now carries the cookie.
    responder.write(QHttpServerResponder::HeaderList{{"Set-Cookie", cookie},
                                                     {"Location", "/"},
                                                     {"Cache-Control", "no-store"},
                                                     {"Content-Length", "0"}},
                    QHttpServerResponder::StatusCode::SeeOther);
}

void HttpFront::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    // A refused WebSocket has had its answer.
    if (isUpgrade(request))
        return;
    // Any other unhandled request gets a JSON 404 in the API's error shape.
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(QByteArray(R"({"error":{"status":404,"message":"not found"}})"),
                    "application/json", QHttpServerResponder::StatusCode::NotFound);
}

} // namespace kdsp::serve
