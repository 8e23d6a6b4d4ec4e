#pragma once

#include "serve/served_box.h"

#include <QByteArray>
#include <QJsonObject>
#include <QUrlQuery>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kdsp::serve {

struct ApiRequest {
    std::string method; // "GET", "PUT", ...
    QString path;       // decoded, without the query
    QUrlQuery query;
    QByteArray body;
};

struct ApiReply {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
};
using Reply = std::function<void(ApiReply)>;

// {"error": {"status": N, "message": TEXT}}.
ApiReply ErrorReply(int status, const std::string& message);
ApiReply JsonReply(const QJsonObject& json, int status = 200);

// The versioned API under /api/v1: boxes, their parameters by catalogue
// name, modes, reload and presets. A request the box cannot take is
// answered without anything reaching the box; `reply` runs exactly once,
// at once or when the box has answered.
class Api {
public:
    explicit Api(const std::vector<std::unique_ptr<ServedBox>>& boxes) : boxes_(boxes) {}

    // False when the path is not the API's (the caller serves it otherwise).
    bool handles(const QString& path) const;
    void handle(const ApiRequest& request, Reply reply);

private:
    ServedBox* find(const QString& name) const;
    void params(ServedBox& box, const ApiRequest& request, Reply& reply);
    void param(ServedBox& box, const QString& name, const ApiRequest& request, Reply& reply);
    void mode(ServedBox& box, const QString& number, const QString& verb, const ApiRequest& request,
              Reply& reply);
    void preset(ServedBox& box, const ApiRequest& request, Reply& reply);
    // Every stored number, page by page: the whole image a console loads,
    // slots the catalogue does not name among them.
    void image(ServedBox& box, const ApiRequest& request, Reply& reply);

    const std::vector<std::unique_ptr<ServedBox>>& boxes_;
};

} // namespace kdsp::serve
