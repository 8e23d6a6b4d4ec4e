/*
 * Decides for each request whether the daemon serves it, from its Host, Origin, Authorization and
 * Cookie headers and the settings given at construction. check applies three gates in order.
 * First, when set to loopback, the host must be a loopback name. Second, the origin must be
 * absent, the request's own host, or listed as allowed. Third, only when a token is needed, a
 * matching token must come from the bearer header or the cookie. The first gate that fails gives
 * the refusal.
 */
#include "serve/access_policy.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QUrl>

namespace kdsp::serve {

namespace {

// The host name of a Host header without its port: "[::1]:8686" -> "::1".
QString hostName(const QByteArray& host) {
    // Prefixing a scheme lets QUrl split off the port and drop IPv6 brackets. A header that does
    // not parse gives an empty name, which isLoopbackName rejects.
    const QUrl url(QStringLiteral("http://") + QString::fromLatin1(host));
    return url.isValid() ? url.host() : QString();
}

bool isLoopbackName(const QString& name) {
    if (name == "localhost" || name.endsWith(".localhost"))
        return true;
    const QHostAddress address(name);
    return !address.isNull() && address.isLoopback();
}

// Equal without telling by its timing where they differ.
bool sameSecret(const QByteArray& a, const QByteArray& b) {
    // Hashing both inputs first gives two 32-byte values, so the loop compares the same number of
    // bytes whatever lengths were given.
    const QByteArray ha = QCryptographicHash::hash(a, QCryptographicHash::Sha256);
    const QByteArray hb = QCryptographicHash::hash(b, QCryptographicHash::Sha256);
    unsigned char differ = 0;
    for (qsizetype i = 0; i < ha.size(); ++i)
        differ |= static_cast<unsigned char>(ha[i] ^ hb[i]);
    return differ == 0;
}

QByteArray cookieValue(const QByteArray& cookies, const QByteArray& name) {
    for (QByteArray part : cookies.split(';')) {
        part = part.trimmed();
        if (part.startsWith(name + '='))
            return part.mid(name.size() + 1);
    }
    return {};
}

} // namespace

bool AccessPolicy::tokenMatches(const QByteArray& token) const {
    // An empty configured token or an empty given token never matches.
    return !settings_.token.isEmpty() && !token.isEmpty() && sameSecret(token, settings_.token);
}

bool AccessPolicy::originAllowed(const QByteArray& origin) const {
    return settings_.allowedOrigins.contains(QString::fromLatin1(origin));
}

std::optional<AccessPolicy::Refusal> AccessPolicy::check(const QByteArray& host,
                                                         const QByteArray& origin,
                                                         const QByteArray& authorization,
                                                         const QByteArray& cookie) const {
    // A page from elsewhere that renamed itself to 127.0.0.1 (DNS
    // rebinding) still sends its own name as Host.
    if (settings_.loopback && !isLoopbackName(hostName(host)))
        return Refusal{403, "this daemon answers only to a loopback host name"};
    const bool sameOrigin = origin == "http://" + host || origin == "https://" + host;
    if (!origin.isEmpty() && !sameOrigin && !originAllowed(origin))
        return Refusal{403, "requests from " + QString::fromLatin1(origin) +
                                " are not allowed; see --allow-origin"};
    if (!needsToken())
        return std::nullopt;
    QByteArray given;
    // A bearer header takes precedence over the cookie; "Bearer " is 7 characters, hence mid(7).
    if (authorization.startsWith("Bearer "))
        given = authorization.mid(7).trimmed();
    else
        given = cookieValue(cookie, CookieName);
    if (!tokenMatches(given))
        return Refusal{401, "this daemon needs its token (kdsp-serve --print-token)"};
    return std::nullopt;
}

} // namespace kdsp::serve
