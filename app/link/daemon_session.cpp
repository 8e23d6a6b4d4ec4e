/*
 * Links the console to a box through a daemon's HTTP API and its events socket, so that one
 * session runs the whole link. start() lists the boxes, openEvents() opens the socket, and the
 * socket's hello leads to readImage() and loadImage(), after which pushes are applied through
 * applyValues(). Commits go out through sendParameter(), put() and command(). Every HTTP answer
 * passes through answerOf(), and failures end in lose() or failed(). The counter attempt_ and the
 * field stage_ are shared by all the reply handlers. A handler whose attempt number is stale, or
 * whose stage has moved on, does nothing.
 */
#include "app/link/daemon_session.h"

#include "link/link_state_texts.h"
#include "link/remote_texts.h"
#include "presets/mode_texts.h"
#include "presets/prompter.h"
#include "presets/readable_preset.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QTimer>

namespace kdsp {

namespace {

// The daemon answers a write once the box has acknowledged it; one that
// stays silent this long has not taken the write.
constexpr int AnswerLimitMs = 60'000;
constexpr int PingMs = 5'000;
constexpr int SilenceLimitMs = 15'000;

// One HTTP reply boiled down: the status, the body parsed as a JSON object, and a message that is
// filled only when the status is not 200.
struct Answer {
    int status = 0; // 0: none
    QJsonObject json;
    std::string error;
};

// Called from a finished handler, so the whole body can be read at once. A body that is not a JSON
// object gives an empty object.
Answer answerOf(QNetworkReply* reply) {
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.json = QJsonDocument::fromJson(reply->readAll()).object();
    if (answer.status == 200)
        return answer;
    // The daemon's own error.message is preferred. Qt's transport text is used when the body
    // carries none, for example when the connection itself failed and the status is 0.
    answer.error = answer.json.value("error").toObject().value("message").toString().toStdString();
    if (answer.error.empty())
        answer.error = reply->errorString().toStdString();
    return answer;
}

// Unauthorised and forbidden both count as refused. start() and readImage() give up on these
// without retrying.
bool refused(const Answer& answer) {
    return answer.status == 401 || answer.status == 403;
}

} // namespace

DaemonSession::DaemonSession(DaemonAddress address, ParameterStore& store, LinkTexts& texts,
                             LinkEvents& host, std::function<Language()> language,
                             Prompter& prompter, int retryMs)
    : address_(std::move(address)), store_(store), texts_(texts), host_(host),
      language_(std::move(language)), prompter_(prompter) {
    // A lost link tries start() again once per loss. lose() arms this timer again each time.
    retry_.setSingleShot(true);
    retry_.setInterval(retryMs);
    connect(&retry_, &QTimer::timeout, this, &DaemonSession::start);
    ping_.setInterval(PingMs);
    // Pongs come back through heard(), which keeps the silence timer from running out while the
    // daemon is quiet but still reachable.
    connect(&ping_, &QTimer::timeout, this, [this] { events_.ping(); });
    silence_.setSingleShot(true);
    silence_.setInterval(SilenceLimitMs);
    // The silence timer only ends a link that is still in progress. After stop(), lose() or
    // closeDown() the stage is Idle or Lost, and a late timeout is ignored.
    connect(&silence_, &QTimer::timeout, this, [this] {
        if (stage_ == Stage::Opening || stage_ == Stage::Reading || stage_ == Stage::Linked)
            lose(DaemonLostStatus);
    });
    connect(&events_, &QWebSocket::connected, this, [this] { ping_.start(); });
    connect(&events_, &QWebSocket::pong, this, &DaemonSession::heard);
    connect(&events_, &QWebSocket::textMessageReceived, this, &DaemonSession::received);
    // abort() in stop(), lose() and closeDown() also emits disconnected. The stage check keeps
    // those aborts from calling lose() a second time.
    connect(&events_, &QWebSocket::disconnected, this, [this] {
        if (stage_ == Stage::Opening || stage_ == Stage::Reading || stage_ == Stage::Linked)
            lose(DaemonLostStatus);
    });
}

DaemonSession::~DaemonSession() {
    // The stage is set to Idle and the signals are cut before abort(), so the disconnect that
    // abort causes runs no handler on an object being destroyed.
    stage_ = Stage::Idle;
    events_.disconnect(this);
    events_.abort();
}

QNetworkReply* DaemonSession::call(const QByteArray& method, const QString& path,
                                   const QByteArray& body) {
    QNetworkRequest request = address_.request(path);
    request.setTransferTimeout(AnswerLimitMs);
    QNetworkReply* reply = net_.sendCustomRequest(request, method, body);
    // deleteLater only takes effect back in the event loop, so handlers connected after this one
    // can still read the reply.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    return reply;
}

void DaemonSession::start() {
    // A call while the session is already opening, reading or linked is ignored. This keeps two
    // lists of boxes from racing.
    if (stage_ != Stage::Idle && stage_ != Stage::Lost)
        return;
    retry_.stop();
    stage_ = Stage::Opening;
    host_.showActivity(LinkActivity::Active);
    host_.showLinkStatus(DaemonLinkingStatus.chinese, DaemonLinkingStatus.english);
    host_.showStatusColour(LinkingColour);
    QNetworkReply* reply = call("GET", "/boxes");
    // The number is taken once the request is made. Any stop(), lose() or later start() increases
    // attempt_, so this reply then finds a mismatch and is dropped.
    const int attempt = ++attempt_;
    connect(reply, &QNetworkReply::finished, this, [this, reply, attempt] {
        if (attempt != attempt_ || stage_ != Stage::Opening)
            return;
        const Answer answer = answerOf(reply);
        if (refused(answer)) {
            // A refused token stays refused: no point in trying again.
            lose(DaemonRefusedStatus, false);
            const Bilingual text = DaemonRefusedText(answer.error);
            host_.showPrompt(text.chinese, text.english);
            return;
        }
        if (answer.status != 200)
            return lose(DaemonLostStatus);
        const QJsonArray boxes = answer.json.value("boxes").toArray();
        // With no box named in the address, the first box listed is used. If the list is empty the
        // name stays empty, and the hello check later finds no box.
        if (address_.box.isEmpty() && !boxes.isEmpty())
            address_.box = boxes.first().toObject().value("name").toString();
        openEvents();
    });
}

void DaemonSession::openEvents() {
    // seq_ is set to -1, so received() ignores every message until the hello sets the numbering.
    seq_ = -1;
    early_.clear();
    // The silence timer also covers the socket's opening: a handshake that never completes is lost
    // after SilenceLimitMs.
    silence_.start();
    events_.open(address_.events());
}

void DaemonSession::heard() {
    // The timer is restarted only while it runs, so a pong that arrives after stopWatching() does
    // not arm it again.
    if (silence_.isActive())
        silence_.start();
}

void DaemonSession::stopWatching() {
    ping_.stop();
    silence_.stop();
}

void DaemonSession::stop() {
    stage_ = Stage::Idle;
    retry_.stop();
    stopWatching();
    // Increasing attempt_ makes any list or image reply still on its way find a stale number and
    // do nothing.
    ++attempt_;
    events_.abort();
    host_.setBusy(false);
    host_.showActivity(LinkActivity::Idle);
    host_.showLinkStatus(OffLineStatus.chinese, OffLineStatus.english);
    host_.showStatusColour(OffLineColour);
}

void DaemonSession::lose(const Bilingual& status, bool retry) {
    // A refused token goes to Idle instead of Lost. Only Lost lets start() run from the retry
    // timer or from the button.
    stage_ = retry ? Stage::Lost : Stage::Idle;
    stopWatching();
    ++attempt_;
    events_.abort();
    host_.setBusy(false);
    host_.showLinkStatus(status.chinese, status.english);
    host_.showStatusColour(OffLineColour);
    host_.showActivity(retry ? LinkActivity::Active : LinkActivity::Idle);
    if (retry)
        retry_.start();
}

void DaemonSession::received(const QString& message) {
    heard();
    const QJsonObject json = QJsonDocument::fromJson(message.toUtf8()).object();
    const QString type = json.value("type").toString();
    // A message without "seq" reads as -1.
    const qint64 seq = json.value("seq").toInteger(-1);
    if (type == "hello") {
        seq_ = seq;
        for (const QJsonValue& box : json.value("boxes").toArray())
            if (box.toObject().value("name").toString() == address_.box)
                showBox(box.toObject());
        // boxState_ is filled by showBox() when the hello names the address's box. With it empty,
        // lose() shows the usual lost status and still retries, and the prompt tells why.
        if (boxState_.isEmpty()) {
            lose(DaemonLostStatus);
            const Bilingual text =
                DaemonRefusedText("no box named '" + address_.box.toStdString() + "'");
            host_.showPrompt(text.chinese, text.english);
            return;
        }
        return readImage();
    }
    // Nothing before the hello is applied, because there is no numbering yet to check it against.
    if (seq_ < 0)
        return;
    // Every change is numbered; one missed means the image may be stale.
    const bool gap = seq != seq_ + 1;
    seq_ = seq;
    if (gap && stage_ == Stage::Linked)
        return readImage();
    if (type == "values" && json.value("box").toString() == address_.box) {
        // Pushes that arrive while Reading are queued in early_, because loadImage() would
        // otherwise overwrite them with an image that may be older.
        if (stage_ == Stage::Reading)
            early_.push_back(json.value("values").toArray());
        else if (stage_ == Stage::Linked)
            applyValues(json.value("values").toArray());
    } else if (type == "box") {
        const QJsonObject box = json.value("box").toObject();
        if (box.value("name").toString() == address_.box)
            showBox(box);
    }
}

void DaemonSession::readImage() {
    // This also starts over a read already in progress, since the new attempt number turns the
    // earlier reply stale.
    stage_ = Stage::Reading;
    early_.clear();
    host_.setBusy(true);
    host_.showLinkStatus(LoadingStatus.chinese, LoadingStatus.english);
    host_.showStatusColour(LinkingColour);
    QNetworkReply* reply = call("GET", address_.boxPath() + "/image");
    const int attempt = ++attempt_;
    connect(reply, &QNetworkReply::finished, this, [this, reply, attempt] {
        if (attempt != attempt_ || stage_ != Stage::Reading)
            return;
        const Answer answer = answerOf(reply);
        if (answer.status == 200)
            return loadImage(answer.json);
        if (answer.status == 503) {
            // The daemon has not read the box yet; its state event says
            // when it has.
            host_.setBusy(false);
            // The stage stays Reading. showBox() calls readImage() again once a state event
            // reports the box online.
            return showState();
        }
        if (refused(answer))
            return lose(DaemonRefusedStatus, false);
        lose(DaemonLostStatus);
    });
}

void DaemonSession::loadImage(const QJsonObject& image) {
    const QJsonArray pages = image.value("pages").toArray();
    // Both bounds apply: pages or slots beyond the console's layout are ignored, and any the image
    // lacks keep their current store values.
    for (int page = 0; page < PageCount && page < pages.size(); ++page) {
        const QJsonArray values = pages[page].toArray();
        for (int slot = 0; slot < SlotsPerPage && slot < values.size(); ++slot)
            store_.setValue(page, slot, values[slot].toInt());
    }
    edits_.forgetPushes();
    // The stage is set to Linked before the queued pushes are replayed. Moving early_ out into a
    // local leaves early_ empty.
    stage_ = Stage::Linked;
    std::vector<QJsonArray> early;
    early.swap(early_);
    for (const QJsonArray& rows : early)
        applyValues(rows);
    host_.setBusy(false);
    host_.linkOnline();
    showState();
    // Edits kept while unlinked are offered only now, once the console shows the box's image.
    offerUnsent();
}

void DaemonSession::applyValues(const QJsonArray& rows) {
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const int page = row.value("page").toInt(-1);
        const int slot = row.value("slot").toInt(-1);
        // Rows whose page or slot is missing read as -1, and like any other out-of-range row they
        // are skipped instead of failing the whole push.
        if (page < 0 || page >= PageCount || slot < 0 || slot >= SlotsPerPage)
            continue;
        const Tag tag = makeTag(page, slot);
        const auto number = static_cast<std::int32_t>(row.value("value").toInteger());
        // edits_.pushed() decides whether the pushed number reaches the store and the view. Rows
        // it turns down are skipped.
        if (!edits_.pushed(tag, number))
            continue;
        store_.setValue(tag, number);
        host_.valueReported(tag, number);
    }
}

void DaemonSession::showBox(const QJsonObject& box) {
    const QString before = boxState_;
    boxState_ = box.value("state").toString();
    // Copies names position by position, as far as the shorter of the JSON array and the fixed
    // list goes. Extra names are dropped, and missing ones keep the old text.
    const auto names = [&box](const char* key, auto& list) {
        const QJsonArray array = box.value(key).toArray();
        for (qsizetype i = 0; i < array.size() && i < static_cast<qsizetype>(list.size()); ++i)
            list[static_cast<std::size_t>(i)] = array[i].toString().toStdString();
    };
    names("system_modes", texts_.systemModeNames);
    names("hint_modes", texts_.hintModeNames);
    if (box.contains("device_id")) {
        texts_.deviceId = box.value("device_id").toString().toStdString();
        host_.deviceIdChanged(texts_.deviceId);
    }
    // The box changing to online while the image is being read, for example after a 503, makes the
    // read start again now that the daemon can answer it.
    if (stage_ == Stage::Reading && boxOnline() && before != boxState_)
        return readImage();
    showState();
    // The question about unsent edits is asked only on a change of state into online, not on every
    // box event that repeats it.
    if (boxOnline() && before != boxState_)
        offerUnsent();
}

void DaemonSession::showState() {
    if (stage_ != Stage::Linked && stage_ != Stage::Reading)
        return;
    // Cases in order: linked with the box online shows online; loading, or online while still
    // reading, shows loading; connecting shows searching; any other state shows the box as
    // offline.
    if (boxOnline() && stage_ == Stage::Linked) {
        host_.showLinkStatus(OnlineStatus.chinese, OnlineStatus.english);
        host_.showStatusColour(OnlineColour);
    } else if (boxState_ == "loading" || boxOnline()) {
        host_.showLinkStatus(LoadingStatus.chinese, LoadingStatus.english);
        host_.showStatusColour(LinkingColour);
    } else if (boxState_ == "connecting") {
        host_.showLinkStatus(DaemonBoxSearchingStatus.chinese, DaemonBoxSearchingStatus.english);
        host_.showStatusColour(LinkingColour);
    } else {
        host_.showLinkStatus(DaemonBoxOffLineStatus.chinese, DaemonBoxOffLineStatus.english);
        host_.showStatusColour(OffLineColour);
    }
}

void DaemonSession::sendParameter(Tag storeTag, std::int32_t value) {
    // Both mode lists are checked. A tag that is neither list's recall falls through to an
    // ordinary write.
    for (const ModeList list : {ModeList::System, ModeList::Hint}) {
        if (storeTag != ModeRecallTag(list))
            continue;
        // Written as a value the box would load the mode unseen by the
        // daemon; its recall reads the box again and pushes what changed.
        if (stage_ != Stage::Linked)
            return refuseCommand();
        // The daemon numbers modes from 1, so a committed value of 0 recalls /modes/1.
        return command("POST",
                       address_.boxPath() + QString("/modes/%1/recall?list=%2")
                                                .arg(value + 1)
                                                .arg(list == ModeList::System ? "system" : "hint"),
                       {}, "application/json");
    }
    if (stage_ != Stage::Linked)
        return edits_.keep(storeTag, value);
    put(storeTag, value);
}

void DaemonSession::upload(PresetKind kind) {
    const std::string text = FormatReadablePreset(kind, PresetFileValues(kind, store_),
                                                  ReadableHeader{"kdsp-console", ""});
    command("PUT", address_.boxPath() + "/preset", QByteArray::fromStdString(text),
            "application/toml");
}

void DaemonSession::storeMode(ModeList list, int index, const std::string& name) {
    const QByteArray body =
        QJsonDocument(QJsonObject{{"name", QString::fromStdString(name)}}).toJson();
    command("POST",
            address_.boxPath() + QString("/modes/%1/store?list=%2")
                                     .arg(index + 1)
                                     .arg(list == ModeList::System ? "system" : "hint"),
            body, "application/json", [this, list] { host_.modeStored(list); });
}

void DaemonSession::refuseCommand() {
    // When not linked, the lost status is shown instead, since no command can reach the box then.
    const Bilingual text = stage_ == Stage::Linked ? NotThroughDaemonMessage : DaemonLostStatus;
    host_.showPrompt(text.chinese, text.english);
}

void DaemonSession::showStatus(std::string_view chinese, std::string_view english) {
    host_.showLinkStatus(chinese, english);
}

void DaemonSession::command(const QByteArray& method, const QString& path, const QByteArray& body,
                            const QByteArray& contentType, std::function<void()> done) {
    QNetworkRequest request = address_.request(path);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setTransferTimeout(AnswerLimitMs);
    QNetworkReply* reply = net_.sendCustomRequest(request, method, body);
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)] {
        const Answer answer = answerOf(reply);
        if (answer.status == 200) {
            // An answer that carries a name is taken as the box's state, so a recall or store
            // updates the mode names and the state at once.
            if (answer.json.contains("name"))
                showBox(answer.json);
            if (done)
                done();
        } else {
            const Bilingual text = DaemonCommandFailedText(answer.error);
            host_.showPrompt(text.chinese, text.english);
        }
        // The status line is refreshed after success and after failure alike. showState() itself
        // does nothing unless the session is Reading or Linked.
        showState();
    });
}

void DaemonSession::put(Tag tag, std::int32_t value) {
    // The write is registered with edits_ before it goes out. Its answer later settles it through
    // edits_.answered().
    const NamedWrite write = edits_.send(tag, value);
    const QByteArray body =
        QJsonDocument(QJsonObject{{"raw", write.raw}}).toJson(QJsonDocument::Compact);
    QNetworkReply* reply =
        call("PUT",
             address_.boxPath() + "/params/" +
                 QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(write.name))),
             body);
    connect(reply, &QNetworkReply::finished, this, [this, reply, tag, value] {
        const Answer answer = answerOf(reply);
        // Replies cancelled by closeDown()'s limit count as unconfirmed. Their status is then not
        // 200, so they also pass through failed(), which shows nothing while closing.
        if (closing_ && reply->error() == QNetworkReply::OperationCanceledError)
            unconfirmed_.insert(tag);
        if (answer.status != 200)
            return failed(tag, value, answer.error);
        if (closing_)
            ++sentWhileClosing_;
        // edits_.answered() returns a value only when the view should change. That value then goes
        // to the store and the view.
        if (const auto shown = edits_.answered(tag, value, true)) {
            store_.setValue(tag, *shown);
            host_.valueReported(tag, *shown);
        }
    });
}

void DaemonSession::closeDown(int limitMs) {
    if (closing_)
        return;
    closing_ = true;
    stage_ = Stage::Idle;
    stopWatching();
    retry_.stop();
    ++attempt_;
    events_.abort();
    // Replies still running when the limit ends are aborted. Each then finishes through its put()
    // handler, which counts it as unconfirmed.
    QTimer::singleShot(limitMs, this, [this] {
        for (QNetworkReply* reply : net_.findChildren<QNetworkReply*>())
            if (reply->isRunning())
                reply->abort();
    });
}

ClosingReport DaemonSession::closingReport() const {
    ClosingReport report;
    report.stillSent = sentWhileClosing_;
    report.unconfirmed = static_cast<int>(unconfirmed_.size());
    // Kept edits whose write was aborted are counted once, as unconfirmed and not as unsent.
    for (const auto& [tag, value] : edits_.unsent())
        if (!unconfirmed_.contains(tag))
            ++report.unsent;
    return report;
}

void DaemonSession::failed(Tag tag, std::int32_t value, const std::string& why) {
    if (const auto shown = edits_.answered(tag, value, false)) {
        store_.setValue(tag, *shown);
        host_.valueReported(tag, *shown);
    }
    // Quitting: counted for the report, not shown.
    if (closing_)
        return;
    failure_ = why;
    // One message for a burst of refused writes, such as a dragged slider's.
    if (failures_++ == 0)
        QTimer::singleShot(0, this, &DaemonSession::reportFailures);
}

void DaemonSession::reportFailures() {
    const Bilingual text = UnsentRemoteText(failures_, failure_);
    // The count is reset before the prompt, so failures during a modal prompt start a new report.
    failures_ = 0;
    host_.showPrompt(text.chinese, text.english);
}

void DaemonSession::offerUnsent() {
    // asking_ keeps a second question from opening while the prompt's own event loop handles more
    // box events.
    if (asking_ || edits_.unsent().empty() || stage_ != Stage::Linked || !boxOnline())
        return;
    asking_ = true;
    const Bilingual question = SendUnsentQuestion(static_cast<int>(edits_.unsent().size()));
    const Language language = language_();
    const bool send = prompter_.ask(language == Language::Chinese ? "提示" : "Confirm",
                                    question.in(language), QuestionButtons::YesNo);
    asking_ = false;
    // The edits are taken out whatever the answer, so an edit is never offered twice.
    const auto unsent = edits_.takeUnsent();
    if (!send) {
        // The console shows what the box holds again.
        if (stage_ == Stage::Linked)
            readImage();
        return;
    }
    // The link may have dropped while the question was open. The taken edits are then kept again
    // instead of being lost.
    if (stage_ != Stage::Linked) {
        for (const auto& [tag, value] : unsent)
            edits_.keep(tag, value);
        return;
    }
    for (const auto& [tag, value] : unsent) {
        // The store and the view show each value before its write goes out, as a commit made while
        // linked would.
        store_.setValue(tag, value);
        host_.valueReported(tag, value);
        put(tag, value);
    }
}

} // namespace kdsp
