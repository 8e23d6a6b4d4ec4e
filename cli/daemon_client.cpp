/*
 * Carries out a box action against a kdsp-serve daemon over HTTP instead of talking to the box
 * itself. RunDaemonAction parses the address and picks the daemon's first box when none is named.
 * It then maps each action kind to one or more requests on that box's path and prints from the
 * JSON answers. Daemon wraps a QNetworkAccessManager and blocks on a local event loop for each
 * request, so requests run one after another and the first non-200 answer ends the action. Answer
 * carries the status, the parsed body and an error text that failed() prints.
 */
#include "cli/daemon_client.h"

#include "cli/box_config.h"
#include "cli/file_messages.h"
#include "cli/readable_files.h"
#include "link/qt/daemon_address.h"
#include "presets/preset_file_io.h"
#include "presets/readable_preset.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>
#include <ostream>
#include <string>

namespace kdsp::cli {

namespace {

// The daemon answers a write once the box acknowledges it and a reload once
// the whole box is read, so a long silence is normal; one that outlasts this
// is a daemon that will never answer.
constexpr int SilenceLimitMs = 180'000;

// One reply reduced to what the caller checks: status 200 is success, and any other status, or 0,
// comes with error set.
struct Answer {
    int status = 0; // 0: no answer
    QJsonObject json;
    std::string error; // the daemon's message or the network's
};

class Daemon {
public:
    explicit Daemon(DaemonAddress address) : address_(std::move(address)) {}

    // Sends body as JSON with no content type set; an empty object sends no body at all.
    Answer call(const QByteArray& method, const QString& path, const QJsonObject& body = {}) {
        return send(method, path, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(), {});
    }

    // A body of another kind than JSON, such as a TOML preset.
    Answer send(const QByteArray& method, const QString& path, const QByteArray& body,
                const QByteArray& contentType) {
        QNetworkRequest request = address_.request(path);
        if (!contentType.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        // Qt aborts a transfer that stays silent this long, which shows below as
        // OperationCanceledError with no HTTP status.
        request.setTransferTimeout(SilenceLimitMs);
        QNetworkReply* reply = net_.sendCustomRequest(request, method, body);
        // A local event loop turns the asynchronous reply into a blocking call; Qt events keep
        // running while it waits, which is why the caller needs a QCoreApplication.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Deletion waits for a later pass of an event loop, so the reply can still be read below.
        reply->deleteLater();
        Answer answer;
        // The status attribute is absent when no HTTP answer came, and toInt then gives 0.
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (answer.status == 0) {
            answer.error = reply->error() == QNetworkReply::OperationCanceledError
                               ? "no answer within " + std::to_string(SilenceLimitMs / 1000) + " s"
                               : reply->errorString().toStdString();
            return answer;
        }
        // A body that is not a JSON object leaves json empty; for a non-200 answer the message
        // comes from error.message, e.g. {"error":{"message":"busy"}} gives "busy".
        answer.json = QJsonDocument::fromJson(reply->readAll()).object();
        if (answer.status != 200)
            answer.error =
                answer.json.value("error").toObject().value("message").toString().toStdString();
        return answer;
    }

private:
    DaemonAddress address_;
    QNetworkAccessManager net_;
};

// Prints each list's names numbered from 1, the system list first and then the hint list; the
// box's mode number is compared with that 1-based number, so a system_mode of 2 puts " * " before
// the second name.
void printModes(const QJsonObject& box, std::ostream& out) {
    for (const char* list : {"system", "hint"}) {
        const QJsonArray names = box.value(QString(list) + "_modes").toArray();
        const int current = box.value(QString(list) + "_mode").toInt();
        for (qsizetype i = 0; i < names.size(); ++i)
            out << list << " mode " << i + 1 << (i + 1 == current ? " * " : "   ")
                << names[i].toString().toStdString() << '\n';
    }
}

// With raw, or when the row has no text, prints the integer value; e.g.
// {"name":"x","value":3,"text":"on"} gives "x = on", or "x = 3" with raw.
std::string line(const QJsonObject& row, bool raw) {
    const QJsonValue text = row.value("text");
    const std::string value = raw || text.isUndefined() ? std::to_string(row.value("value").toInt())
                                                        : text.toString().toStdString();
    return row.value("name").toString().toStdString() + " = " + value;
}

} // namespace

int RunDaemonAction(const std::string& urlText, const DaemonAction& action, Streams io) {
    std::string error;
    std::optional<DaemonAddress> address = ParseDaemonAddress(urlText, error);
    if (!address)
        return BadUsage(io, error);
    // The environment token replaces any token the URL gave.
    if (const char* token = SystemEnvironment("KDSP_SERVE_TOKEN"))
        address->token = token;
    const QUrl url = address->base;
    Daemon daemon(*address);
    // Every daemon failure prints one line naming the daemon's base URL and exits ExitFailed.
    const auto failed = [&](const Answer& answer) {
        io.err << "kdsp: daemon " << url.toString().toStdString() << ": " << answer.error << '\n';
        return ExitFailed;
    };
    // With no /BOX in the URL, the first box the daemon lists is used; an empty name ends the
    // action with "serves no box".
    if (address->box.isEmpty()) {
        const Answer boxes = daemon.call("GET", "/boxes");
        if (boxes.status != 200)
            return failed(boxes);
        address->box =
            boxes.json.value("boxes").toArray().first().toObject().value("name").toString();
        if (address->box.isEmpty())
            return failed({0, {}, "serves no box"});
    }
    const QString at = address->boxPath();
    using Kind = DaemonAction::Kind;
    switch (action.kind) {
    case Kind::Info:
    case Kind::Modes: {
        const Answer answer = daemon.call("GET", at);
        if (answer.status != 200)
            return failed(answer);
        if (action.kind == Kind::Info)
            io.out << "device id " << answer.json.value("device_id").toString().toStdString()
                   << '\n';
        printModes(answer.json, io.out);
        return ExitOk;
    }
    case Kind::Dump:
    case Kind::Get: {
        std::vector<QString> globs;
        // Dump asks for everything with "*" and still adds any targets after it; each target is
        // its parameter's name or, without one, "page:slot".
        if (action.kind == Kind::Dump)
            globs.push_back("*");
        for (const Target& target : action.targets)
            globs.push_back(target.parameter
                                ? QString::fromStdString(target.parameter->name)
                                : QString("%1:%2").arg(pageOf(target.tag)).arg(slotOf(target.tag)));
        for (const QString& glob : globs) {
            // One request per glob, percent-encoded into the query; the lines of earlier globs are
            // already printed when a later one fails.
            const Answer answer = daemon.call(
                "GET", at + "/params?glob=" + QString::fromUtf8(QUrl::toPercentEncoding(glob)));
            if (answer.status != 200)
                return failed(answer);
            for (const QJsonValue& row : answer.json.value("values").toArray())
                io.out << line(row.toObject(), action.raw) << '\n';
        }
        return ExitOk;
    }
    case Kind::Set:
        // Writes go one at a time as raw integers, and the first failure stops, leaving earlier
        // writes on the box; action.sent must hold a line for each write, printed once that write
        // succeeds.
        for (std::size_t i = 0; i < action.writes.size(); ++i) {
            const StoredValue& write = action.writes[i];
            const Parameter* p = Parameters().find(write.tag);
            const QString name = p ? QString::fromStdString(p->name)
                                   : QString("%1:%2").arg(pageOf(write.tag)).arg(slotOf(write.tag));
            const Answer answer =
                daemon.call("PUT", at + "/params/" + name, {{"raw", write.value}});
            if (answer.status != 200)
                return failed(answer);
            io.out << action.sent[i] << '\n';
        }
        return ExitOk;
    case Kind::Backup: {
        const Answer answer = daemon.call("GET", at + "/image");
        if (answer.status != 200)
            return failed(answer);
        ParameterStore image;
        const QJsonArray pages = answer.json.value("pages").toArray();
        // The image is clipped to PageCount pages of SlotsPerPage slots; slots the daemon did not
        // send keep the store's initial value.
        for (int page = 0; page < PageCount && page < pages.size(); ++page) {
            const QJsonArray values = pages[page].toArray();
            for (int slot = 0; slot < SlotsPerPage && slot < values.size(); ++slot)
                image.setValue(page, slot, values[slot].toInt());
        }
        std::error_code why;
        if (!WritePresetFile(action.file, action.fileKind, image, why)) {
            io.err << CannotWriteMessage(action.file, why) << '\n';
            return ExitFailed;
        }
        return ExitOk;
    }
    case Kind::Restore: {
        // Sends the already checked values as a TOML preset body rather than JSON.
        const std::string preset =
            FormatReadablePreset(action.fileKind, action.values, ReadableHeaderNow(false));
        const Answer answer = daemon.send("PUT", at + "/preset", QByteArray::fromStdString(preset),
                                          "application/toml");
        if (answer.status != 200)
            return failed(answer);
        return ExitOk;
    }
    case Kind::Recall:
    case Kind::Store: {
        const QString list = action.list == ModeList::System ? "system" : "hint";
        const QString verb = action.kind == Kind::Recall ? "recall" : "store";
        // Only Store sends a body, the mode's new name; Recall posts with none.
        const QJsonObject body = action.kind == Kind::Store
                                     ? QJsonObject{{"name", QString::fromStdString(action.name)}}
                                     : QJsonObject{};
        // action.index counts from 0 while the URL counts from 1, and arg(verb, list) fills %2 and
        // %3, so index 0 with recall on the system list gives /modes/1/recall?list=system.
        const Answer answer = daemon.call(
            "POST", at + QString("/modes/%1/%2?list=%3").arg(action.index + 1).arg(verb, list),
            body);
        if (answer.status != 200)
            return failed(answer);
        // The recalled mode's name is read from the answer's list at the 0-based index.
        if (action.kind == Kind::Recall)
            io.out << "recalled " << list.toStdString() << " mode " << action.index + 1 << ' '
                   << answer.json.value(list + "_modes")
                          .toArray()[action.index]
                          .toString()
                          .toStdString()
                   << '\n';
        return ExitOk;
    }
    }
    // Reached only when kind holds none of the enum's values.
    return ExitOk;
}

} // namespace kdsp::cli
