#pragma once

#include "link/closing_report.h"
#include "link/link_events.h"
#include "link/link_texts.h"
#include "link/qt/daemon_address.h"
#include "link/remote_edits.h"
#include "model/bilingual.h"
#include "model/parameter_model.h"
#include "model/parameter_store.h"
#include "presets/preset_kind.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>
#include <QWebSocket>
#include <functional>
#include <set>
#include <string_view>
#include <vector>

namespace kdsp {

class Prompter;

// The console linked to a box through a kdsp-serve daemon instead of the
// box's own protocol: the image comes from the API, each commit goes out as
// a PUT by catalogue name, and the daemon's pushes (other clients' changes,
// reloads, mode recalls) reach the store and the view without being sent
// back. The link's state shows through the same LinkEvents the link engine
// uses. A lost daemon is tried again every `retryMs`; edits the box did not
// receive are never dropped without a question.
class DaemonSession : public QObject, public CommitSink {
    Q_OBJECT
public:
    // `language` is the console's, for the questions the session asks.
    DaemonSession(DaemonAddress address, ParameterStore& store, LinkTexts& texts, LinkEvents& host,
                  std::function<Language()> language, Prompter& prompter, int retryMs = 3000);
    ~DaemonSession() override;

    // The Link button: reads the image, then follows the pushes.
    void start();
    // The Unlink button: stops following; edits are kept from now on.
    void stop();
    // The image is loaded and pushes arrive.
    bool linked() const { return stage_ == Stage::Linked; }
    // The box behind the daemon is online.
    bool boxOnline() const { return boxState_ == "online"; }
    const RemoteEdits& edits() const { return edits_; }

    // The console quits: it stops following the daemon and waits for the
    // writes on their way, giving up on those unanswered after `limitMs`.
    // Nothing is asked or shown meanwhile; closingReport() says what
    // happened, the edits kept earlier counting as never sent.
    void closeDown(int limitMs = ClosingLimitMs);
    bool closedDown() const { return closing_ && edits_.onTheirWay() == 0; }
    ClosingReport closingReport() const;
    static constexpr int ClosingLimitMs = 5000;

    // A mode recall's commit becomes the daemon's recall; every other a write.
    void sendParameter(Tag storeTag, std::int32_t value) override;

    // The console's image of `kind` goes to the box as a preset.
    void upload(PresetKind kind);
    void storeMode(ModeList list, int index, const std::string& name);
    // Tells the user the daemon does not carry a command of this kind.
    void refuseCommand();
    void showStatus(std::string_view chinese, std::string_view english);

private:
    enum class Stage { Idle, Opening, Reading, Linked, Lost };

    void openEvents();
    // Anything from the daemon proves it is still there.
    void heard();
    void stopWatching();
    void received(const QString& message);
    void readImage();
    void loadImage(const QJsonObject& image);
    void applyValues(const QJsonArray& rows);
    void showBox(const QJsonObject& box);
    void showState();
    // The daemon went away (tried again after retryMs) or refused access.
    void lose(const Bilingual& status, bool retry = true);
    void put(Tag tag, std::int32_t value);
    // A recall, store or preset: answered with the box's JSON; `done`
    // runs on success, a failure is reported.
    void command(const QByteArray& method, const QString& path, const QByteArray& body,
                 const QByteArray& contentType, std::function<void()> done = {});
    void failed(Tag tag, std::int32_t value, const std::string& why);
    void reportFailures();
    // Asks whether to send the edits the box did not receive.
    void offerUnsent();
    QNetworkReply* call(const QByteArray& method, const QString& path, const QByteArray& body = {});

    DaemonAddress address_;
    ParameterStore& store_;
    LinkTexts& texts_;
    LinkEvents& host_;
    std::function<Language()> language_;
    Prompter& prompter_;
    QNetworkAccessManager net_;
    QWebSocket events_;
    QTimer retry_;
    // The events socket is pinged while open, and a daemon that answers
    // nothing, not even a ping, for the silence limit is taken as lost: a
    // venue's network can drop without a word to either end.
    QTimer ping_;
    QTimer silence_;
    RemoteEdits edits_;
    Stage stage_ = Stage::Idle;
    QString boxState_;
    qint64 seq_ = -1;
    // Pushes that arrived while the image was being read, in order.
    std::vector<QJsonArray> early_;
    int failures_ = 0;
    std::string failure_;
    bool asking_ = false;
    bool closing_ = false;
    int sentWhileClosing_ = 0;
    // Writes given up on while quitting: the daemon may have passed them on.
    std::set<Tag> unconfirmed_;
    // Replies of the image read are counted, so one from an earlier try is
    // ignored.
    int attempt_ = 0;
};

} // namespace kdsp
