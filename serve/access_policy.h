#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kdsp::serve {

// Who may use the daemon. On loopback only pages of this daemon and
// programs of this machine reach it; anywhere else every request carries
// the token. Requests from another origin's page are refused unless that
// origin was allowed (CORS), so a web page cannot drive the box through a
// browser on the same machine.
class AccessPolicy {
public:
    struct Settings {
        bool loopback = true;
        QByteArray token;           // needed unless loopback; empty: none set
        QStringList allowedOrigins; // "https://home.example:8123"
    };
    explicit AccessPolicy(Settings settings) : settings_(std::move(settings)) {}

    // Refused with this status and reason, or nothing when allowed. `host`
    // and `origin` are the request's headers ("" when absent); a bearer
    // header or the cookie carries the token.
    struct Refusal {
        int status = 403;
        QString reason;
    };
    std::optional<Refusal> check(const QByteArray& host, const QByteArray& origin,
                                 const QByteArray& authorization, const QByteArray& cookie) const;
    // Whether the login link's token is the right one.
    bool tokenMatches(const QByteArray& token) const;
    // The origin to name in Access-Control-Allow-Origin, if it is allowed.
    bool originAllowed(const QByteArray& origin) const;
    bool needsToken() const { return !settings_.loopback; }

    static constexpr const char* CookieName = "kdsp_token";

private:
    Settings settings_;
};

} // namespace kdsp::serve
