#pragma once

#include "cli/box_connection.h"
#include "cli/box_session.h"
#include "cli/named_values.h"
#include "presets/preset_kind.h"
#include "presets/preset_reader.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kdsp::serve {

// Where a box's link stands, as clients see it.
enum class BoxState { Connecting, Online, Loading, Offline };
const char* BoxStateName(BoxState state);

// The outcome of an operation on the box: ok, or why not with the HTTP
// status that fits it.
struct Outcome {
    int status = 200;
    std::string error;
    bool ok() const { return error.empty(); }
};
using Done = std::function<void(const Outcome&)>;

// One box the daemon owns: the link, its image of the box and the
// operations clients ask for. Every change of the image (a client's write,
// a reload, a mode recall, a value the box reports) and every change of the
// link's state reaches the observer. A lost link is tried again after
// `retryMs`.
class ServedBox : public QObject {
    Q_OBJECT
public:
    struct Observer {
        virtual ~Observer() = default;
        virtual void valuesChanged(const ServedBox& box,
                                   const std::vector<cli::StoredValue>& values) = 0;
        virtual void stateChanged(const ServedBox& box) = 0;
    };

    ServedBox(std::string name, cli::BoxConnection connection, Observer& observer,
              int retryMs = 3000);
    ~ServedBox() override;

    const std::string& name() const { return name_; }
    const cli::BoxConnection& connection() const { return connection_; }
    BoxState state() const { return state_; }
    // Why the link was lost or failed; empty while it stands.
    const std::string& reason() const { return reason_; }
    // The box's image as clients know it, kept through a lost link;
    // nullptr before the first download. The mode names and device ID with it.
    const ParameterStore* image() const { return known_ ? &published_ : nullptr; }
    const LinkTexts* texts() const { return known_ ? &texts_ : nullptr; }

    void start();

    // Each operation is refused at once (409, 503) unless the box is online
    // and idle enough for it; `done` runs exactly once, when the box has
    // acknowledged everything or the link was lost.
    void write(std::vector<cli::StoredValue> values, Done done);
    void recall(ModeList list, int index, Done done);
    void storeMode(ModeList list, int index, std::string name, Done done);
    void upload(PresetKind kind, std::vector<PresetValue> values, Done done);
    void reload(Done done);

    // The daemon stops: the writes clients made that the box has yet to
    // acknowledge still go to it and are answered, operations waiting to
    // start are refused, and the link signs off; a box that stops answering
    // is given up after the link's own waits. Requests are refused from now.
    void closeDown();
    bool closedDown() const { return closed_; }
    // What stopping did with clients' writes, as a line for the terminal;
    // empty when none was owed.
    std::string closingReport() const;

private:
    class Session;
    struct Pending {
        Done done;
        int onlineCountAtStart = 0;
        // Writes end on a quiet link, loads (recall, upload, reload) with
        // the next link-up, a mode store with the box's answer.
        enum class Kind { Writes, Load, StoreMode } kind = Kind::Writes;
        // Writes: each parameter with the number of the client's write.
        std::vector<std::pair<Tag, std::uint64_t>> ticket;
    };

    // Why an operation cannot start now; nothing when it can.
    std::optional<Outcome> refusal() const;
    // Runs `step` with `done` once every write so far is acknowledged; a
    // lost link answers `done` instead.
    void afterQuiet(Done done, std::function<void(Done)> step);
    void connectNow();
    void watch();
    void linkLost();
    void setState(BoxState state);
    void publishImageChanges();
    void finishAll(const Outcome& outcome);
    void finishAcknowledgedWrites();
    void sendOutbox();
    void finishClosing();

    std::string name_;
    cli::BoxConnection connection_;
    Observer& observer_;
    int retryMs_;
    std::unique_ptr<Session> session_;
    // The image as clients last saw it, for telling them what a reload changed.
    ParameterStore published_;
    // Values the box reported by itself, to pass on.
    std::vector<cli::StoredValue> reported_;
    struct Waiting {
        std::function<void(Done)> step;
        Done done;
    };
    std::vector<Waiting> waiting_;
    LinkTexts texts_;
    bool known_ = false;      // published_ holds a download
    bool everOnline_ = false; // the current session has linked
    BoxState state_ = BoxState::Connecting;
    std::string reason_;
    std::vector<Pending> pending_;
    // The link's own queue sends each write, however many come; writes
    // wait here instead, the newest value of each parameter only, and go
    // out as a batch each time the link is quiet. Clients' writes are
    // numbered per parameter, so a write counts as acknowledged once the
    // box has acknowledged it or a later one of the same parameter.
    std::vector<cli::StoredValue> outbox_;
    std::map<Tag, std::uint64_t> written_;
    std::map<Tag, std::uint64_t> inFlight_;
    std::map<Tag, std::uint64_t> acknowledged_;
    QTimer watchTimer_;
    QTimer retryTimer_;
    bool closing_ = false;
    bool closed_ = false;
    // Parameters with a write not yet acknowledged when stopping began, and
    // those the box never acknowledged.
    int owedAtClose_ = 0;
    int unsentAtClose_ = 0;
};

} // namespace kdsp::serve
