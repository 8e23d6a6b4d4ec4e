/*
 * Turns a daemon address into Qt network requests: ParseDaemonAddress splits the text into a base
 * URL and a box name, and request() and events() build REST and WebSocket requests on that base,
 * each with the optional bearer token.
 */
#include "link/qt/daemon_address.h"

namespace kdsp {

namespace {

void addToken(QNetworkRequest& request, const QByteArray& token) {
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token);
}

} // namespace

QNetworkRequest DaemonAddress::request(const QString& path) const {
    QUrl url = base;
    // The part before '?' becomes the path and the rest the query: "/boxes/a?x=1" gives
    // /api/v1/boxes/a with query x=1; with no '?' the query is empty.
    url.setPath("/api/v1" + path.section('?', 0, 0));
    url.setQuery(path.section('?', 1));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    addToken(request, token);
    return request;
}

QNetworkRequest DaemonAddress::events() const {
    QUrl url = base;
    url.setScheme(base.scheme() == "https" ? "wss" : "ws");
    url.setPath("/api/v1/events");
    QNetworkRequest request(url);
    addToken(request, token);
    return request;
}

QString DaemonAddress::boxPath() const {
    // Percent-encoding keeps a '/' in the box name from becoming another path segment.
    return "/boxes/" + QString::fromUtf8(QUrl::toPercentEncoding(box));
}

std::optional<DaemonAddress> ParseDaemonAddress(const std::string& text, std::string& error) {
    QUrl url(QString::fromStdString(text));
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") ||
        url.host().isEmpty()) {
        error = "a daemon is http://HOST:PORT[/BOX], not '" + text + "'";
        return std::nullopt;
    }
    DaemonAddress address;
    // Only the first path segment names the box: "/amp/extra" gives "amp"; the base then keeps no
    // path.
    address.box = url.path().section('/', 1, 1);
    url.setPath("");
    address.base = url;
    return address;
}

} // namespace kdsp
