/*
 * Routes requests under the API prefix to the served boxes and answers in JSON, or in TOML for a
 * preset read. handle splits the path after the prefix into parts ("boxes", a box name, a resource
 * and its arguments), checks the method and the number of parts, and hands the request to one
 * handler per resource. Handlers that read the box's image answer 503 until the box has been read.
 * Handlers that change the box check the whole request first, then pass the reply on to the box's
 * write, recall, storeMode, upload or reload, which calls it with an Outcome.
 */
#include "serve/api.h"

#include "cli/mode_name.h"
#include "cli/readable_files.h"
#include "presets/readable_preset.h"
#include "serve/box_json.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace kdsp::serve {

namespace {

const QString Prefix = "/api/v1";

std::string str(const QString& s) {
    return s.toStdString();
}

// A failed Outcome replies with its own status and error instead of the given JSON.
ApiReply replyOf(const Outcome& outcome, const QJsonObject& json) {
    return outcome.ok() ? JsonReply(json) : ErrorReply(outcome.status, outcome.error);
}

// The JSON object of a request body; nothing, with the reply, otherwise.
std::optional<QJsonObject> bodyObject(const ApiRequest& request, Reply& reply) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    // Valid JSON that is an array or a scalar is refused with the same 400 as text that does not
    // parse.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        reply(ErrorReply(400, "the body must be a JSON object"));
        return std::nullopt;
    }
    return document.object();
}

ApiReply notAllowed(const std::string& allowed) {
    return ErrorReply(405, "use " + allowed + " here");
}

} // namespace

ApiReply ErrorReply(int status, const std::string& message) {
    const QJsonObject error{{"status", status}, {"message", QString::fromStdString(message)}};
    return JsonReply(QJsonObject{{"error", error}}, status);
}

ApiReply JsonReply(const QJsonObject& json, int status) {
    return {status, "application/json", QJsonDocument(json).toJson(QJsonDocument::Compact)};
}

bool Api::handles(const QString& path) const {
    // The prefix must be the whole path or be followed by a slash, so "/api/v1x" is not the API's.
    return path == Prefix || path.startsWith(Prefix + "/");
}

ServedBox* Api::find(const QString& name) const {
    for (const auto& box : boxes_)
        if (QString::fromStdString(box->name()) == name)
            return box.get();
    return nullptr;
}

void Api::handle(const ApiRequest& request, Reply reply) {
    // For example "/api/v1/boxes/hall/params/music.left.eq.3.gain" gives ["boxes", "hall",
    // "params", "music.left.eq.3.gain"]. Empty parts are dropped, so doubled or trailing slashes
    // change nothing.
    const QStringList parts = request.path.mid(Prefix.size()).split('/', Qt::SkipEmptyParts);
    const std::string& method = request.method;
    if (parts == QStringList{"openapi.json"}) {
        if (method != "GET")
            return reply(notAllowed("GET"));
        // The OpenAPI description is read from the program's Qt resources and sent as stored.
        QFile file(":/kdsp/serve/openapi.json");
        file.open(QIODevice::ReadOnly);
        return reply({200, "application/json", file.readAll()});
    }
    if (parts.isEmpty() || parts[0] != "boxes")
        return reply(ErrorReply(404, "no such resource: " + str(request.path)));
    if (parts.size() == 1) {
        if (method != "GET")
            return reply(notAllowed("GET"));
        QJsonArray boxes;
        for (const auto& box : boxes_)
            boxes.append(BoxJson(*box));
        return reply(JsonReply({{"boxes", boxes}}));
    }
    // The second part must equal a box's name exactly; find returns the first box with that name.
    ServedBox* box = find(parts[1]);
    if (!box)
        return reply(ErrorReply(404, "no box named '" + str(parts[1]) + "'"));
    if (parts.size() == 2) {
        if (method != "GET")
            return reply(notAllowed("GET"));
        return reply(JsonReply(BoxJson(*box)));
    }
    const QString& what = parts[2];
    if (what == "params" && parts.size() == 3)
        return params(*box, request, reply);
    if (what == "params" && parts.size() == 4)
        return param(*box, parts[3], request, reply);
    // A mode path needs five parts: boxes, NAME, modes, N, and the verb.
    if (what == "modes" && parts.size() == 5)
        return mode(*box, parts[3], parts[4], request, reply);
    if (what == "preset" && parts.size() == 3)
        return preset(*box, request, reply);
    if (what == "image" && parts.size() == 3)
        return image(*box, request, reply);
    if (what == "reload" && parts.size() == 3) {
        if (method != "POST")
            return reply(notAllowed("POST"));
        // The callback copies both the box pointer and the reply, so it can run after handle has
        // returned.
        return box->reload(
            [box, reply](const Outcome& outcome) { reply(replyOf(outcome, BoxJson(*box))); });
    }
    reply(ErrorReply(404, "no such resource: " + str(request.path)));
}

void Api::params(ServedBox& box, const ApiRequest& request, Reply& reply) {
    if (request.method != "GET")
        return reply(notAllowed("GET"));
    const ParameterStore* image = box.image();
    if (!image)
        return reply(ErrorReply(503, "box " + box.name() + " has not been read yet"));
    QJsonArray values;
    // The glob value is fully decoded so escaped characters reach ResolveTargets as typed. No
    // match answers 404 with the resolver's message. Without a glob, every catalogue parameter is
    // listed in the catalogue's order.
    if (request.query.hasQueryItem("glob")) {
        std::string error;
        const std::string glob = str(request.query.queryItemValue("glob", QUrl::FullyDecoded));
        const auto targets = cli::ResolveTargets(glob, error);
        if (targets.empty())
            return reply(ErrorReply(404, error));
        for (const cli::Target& target : targets)
            values.append(ValueJson(target.tag, image->value(target.tag)));
    } else {
        for (const Parameter& p : Parameters().all())
            values.append(ValueJson(p.tag, image->value(p.tag)));
    }
    reply(JsonReply({{"box", QString::fromStdString(box.name())},
                     {"state", BoxStateName(box.state())},
                     {"values", values}}));
}

void Api::image(ServedBox& box, const ApiRequest& request, Reply& reply) {
    if (request.method != "GET")
        return reply(notAllowed("GET"));
    const ParameterStore* image = box.image();
    if (!image)
        return reply(ErrorReply(503, "box " + box.name() + " has not been read yet"));
    QJsonArray pages;
    // The reply's "pages" is a PageCount by SlotsPerPage array, read as pages[page][slot].
    for (int page = 0; page < PageCount; ++page) {
        QJsonArray values;
        for (int slot = 0; slot < SlotsPerPage; ++slot)
            values.append(image->value(page, slot));
        pages.append(values);
    }
    reply(JsonReply({{"box", QString::fromStdString(box.name())},
                     {"state", BoxStateName(box.state())},
                     {"pages", pages}}));
}

void Api::param(ServedBox& box, const QString& name, const ApiRequest& request, Reply& reply) {
    if (request.method != "GET" && request.method != "PUT")
        return reply(notAllowed("GET or PUT"));
    // Wildcards are refused before resolving; of whatever a plain name resolves to, only the first
    // target is used.
    if (name.contains('*') || name.contains('?'))
        return reply(ErrorReply(400, "name one parameter; use ?glob= on params for several"));
    std::string error;
    const auto targets = cli::ResolveTargets(str(name), error);
    if (targets.empty())
        return reply(ErrorReply(404, error));
    const cli::Target target = targets.front();
    if (request.method == "GET") {
        const ParameterStore* image = box.image();
        if (!image)
            return reply(ErrorReply(503, "box " + box.name() + " has not been read yet"));
        return reply(JsonReply(ValueJson(target.tag, image->value(target.tag))));
    }
    const auto body = bodyObject(request, reply);
    if (!body)
        return;
    // When both keys are present, "raw" wins. A number is turned into text with 15 significant
    // digits, so ParseTargetValue always parses text: 3.4 becomes "3.4" and 1000 becomes "1000".
    const bool raw = body->contains("raw");
    const QJsonValue given = raw ? body->value("raw") : body->value("value");
    std::string typed;
    if (given.isString())
        typed = str(given.toString());
    else if (given.isDouble())
        typed = str(QString::number(given.toDouble(), 'g', 15));
    else
        return reply(ErrorReply(400, "the body needs \"value\" (a text such as \"-3dB\" or a "
                                     "number) or \"raw\" (the stored number)"));
    const auto value = cli::ParseTargetValue(target, typed, raw, error);
    if (!value)
        return reply(ErrorReply(400, error));
    // The box gets a single tag and value. The callback keeps its own copies of the reply and the
    // parsed value, so the answer echoes what was written.
    box.write({{target.tag, *value}},
              [reply, tag = target.tag, v = *value](const Outcome& outcome) {
                  reply(replyOf(outcome, ValueJson(tag, v)));
              });
}

void Api::mode(ServedBox& box, const QString& number, const QString& verb,
               const ApiRequest& request, Reply& reply) {
    // The verb is checked before the method, so an unknown verb answers 404 rather than 405.
    if (verb != "recall" && verb != "store")
        return reply(ErrorReply(404, "a mode is recalled or stored: .../modes/N/recall|store"));
    if (request.method != "POST")
        return reply(notAllowed("POST"));
    bool isNumber = false;
    const int n = number.toInt(&isNumber);
    // Mode numbers in the URL start at 1 and the box takes an index from 0, so /modes/3/recall
    // recalls index 2.
    if (!isNumber || n < 1 || n > ModesPerList)
        return reply(ErrorReply(400, "a mode number is 1.." + std::to_string(ModesPerList)));
    const QString listWord = request.query.queryItemValue("list");
    if (!listWord.isEmpty() && listWord != "system" && listWord != "hint")
        return reply(ErrorReply(400, "list is system or hint"));
    // An absent or empty list means the system list.
    const ModeList list = listWord == "hint" ? ModeList::Hint : ModeList::System;
    const auto done = [reply, &box](const Outcome& outcome) {
        reply(replyOf(outcome, BoxJson(box)));
    };
    // Recall needs no body; a store reads and checks the new name only after the method, number
    // and list have passed.
    if (verb == "recall")
        return box.recall(list, n - 1, done);
    const auto body = bodyObject(request, reply);
    if (!body)
        return;
    if (!body->value("name").isString())
        return reply(ErrorReply(400, "the body needs \"name\", the mode's new name"));
    const std::string name = str(body->value("name").toString());
    std::string error;
    if (!cli::CheckModeName(name, error))
        return reply(ErrorReply(400, error));
    box.storeMode(list, n - 1, name, done);
}

void Api::preset(ServedBox& box, const ApiRequest& request, Reply& reply) {
    if (request.method == "GET") {
        const ParameterStore* image = box.image();
        if (!image)
            return reply(ErrorReply(503, "box " + box.name() + " has not been read yet"));
        // A GET preset holds every slot a whole-setup file carries, taken from the box's current
        // image.
        const std::string text = FormatReadablePreset(
            PresetKind::WholeSetup, PresetFileValues(PresetKind::WholeSetup, *image),
            cli::ReadableHeaderNow(false));
        return reply({200, "application/toml", QByteArray::fromStdString(text)});
    }
    if (request.method != "PUT")
        return reply(notAllowed("GET or PUT"));
    // No kind is expected, so any kind the file names is accepted. Raw numbers outside a
    // parameter's range are refused here. The kind, when the file names none, follows from where
    // its values lie, and the values are filtered for that kind before upload.
    const auto result = ParseReadablePreset(request.body.toStdString());
    if (!result.preset)
        return reply(ErrorReply(400, result.error));
    if (const auto refusal = cli::RawOutsideRangeRefusal(*result.preset))
        return reply(ErrorReply(400, *refusal));
    const PresetKind kind = KindOfReadablePreset(*result.preset);
    box.upload(kind, AcceptedValues(kind, result.preset->values),
               [reply, &box](const Outcome& outcome) { reply(replyOf(outcome, BoxJson(box))); });
}

} // namespace kdsp::serve
