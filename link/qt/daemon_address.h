#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <optional>
#include <string>

namespace kdsp {

// Where a kdsp-serve daemon answers, and which of its boxes a client means.
struct DaemonAddress {
    QUrl base;   // http://HOST:PORT
    QString box; // empty: the daemon's first box
    QByteArray token;

    // A request for `path` under /api/v1 (a query after '?' allowed),
    // carrying the token as a bearer header when there is one.
    QNetworkRequest request(const QString& path) const;
    // The WebSocket of pushed changes, with the same header.
    QNetworkRequest events() const;
    // /boxes/BOX, the box's name encoded for a path.
    QString boxPath() const;
};

// Reads http://HOST:PORT[/BOX]; on a mistake returns nothing with `error`
// saying what is wrong. The token is the caller's (KDSP_SERVE_TOKEN).
std::optional<DaemonAddress> ParseDaemonAddress(const std::string& text, std::string& error);

} // namespace kdsp
