/*
 * Keeps one box linked for the daemon and runs clients' operations on it. The Session parks values
 * the box reports in reported_, and a 2 ms watch timer drives the rest: it notices a failed link,
 * detects link-up, and on each quiet moment of an online link acknowledges in-flight writes, sends
 * the outbox, finishes closing or starts the next waiting step. Writes queue at once in outbox_
 * and pending_, while recall, store, upload and reload wait in waiting_. Each Done is answered by
 * watch, linkLost or closeDown, or at once when refused.
 */
#include "serve/served_box.h"

#include <algorithm>
#include <ostream>
#include <streambuf>

namespace kdsp::serve {

namespace {

// The daemon reports the link through its clients, not a terminal.
class NullBuffer : public std::streambuf {
protected:
    // Returning the character instead of EOF reports each write as a success, so the stream stays
    // good while all output is dropped.
    int overflow(int c) override { return c; }
};

std::ostream& quietStream() {
    static NullBuffer buffer;
    static std::ostream stream(&buffer);
    return stream;
}

constexpr int WatchIntervalMs = 2;

} // namespace

const char* BoxStateName(BoxState state) {
    switch (state) {
    case BoxState::Connecting:
        return "connecting";
    case BoxState::Online:
        return "online";
    case BoxState::Loading:
        return "loading";
    case BoxState::Offline:
        return "offline";
    }
    return "offline";
}

// The CLI's session, telling the box about values the box itself reports.
class ServedBox::Session : public cli::BoxSession {
public:
    Session(const cli::BoxConnection& connection, ServedBox& box)
        : BoxSession(connection, quietStream()), box_(box) {}

    // Parked values are published by watch once an image is known, and dropped at each link-up.
    void valueReported(Tag tag, std::int32_t value) override {
        box_.reported_.push_back({tag, value});
    }

private:
    ServedBox& box_;
};

ServedBox::ServedBox(std::string name, cli::BoxConnection connection, Observer& observer,
                     int retryMs)
    : name_(std::move(name)), connection_(std::move(connection)), observer_(observer),
      retryMs_(retryMs) {
    watchTimer_.setInterval(WatchIntervalMs);
    connect(&watchTimer_, &QTimer::timeout, this, &ServedBox::watch);
    // One retry per lost link: linkLost starts this timer, and its timeout reconnects.
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, &ServedBox::connectNow);
}

ServedBox::~ServedBox() {
    if (session_ && session_->online())
        session_->close();
}

void ServedBox::start() {
    connectNow();
}

void ServedBox::connectNow() {
    retryTimer_.stop();
    if (session_ && session_->online())
        session_->close();
    // Replacing the session destroys the old one; everOnline_ is reset so that watch waits for the
    // new session's link-up.
    session_ = std::make_unique<Session>(connection_, *this);
    everOnline_ = false;
    reason_.clear();
    // A reload pushes its Load entry just before calling here, so its reconnect shows as Loading,
    // not Connecting.
    setState(pending_.empty() ? BoxState::Connecting : BoxState::Loading);
    session_->start();
    watchTimer_.start();
}

std::optional<Outcome> ServedBox::refusal() const {
    if (closing_)
        return Outcome{503, "the daemon is stopping"};
    // Connecting and Offline give 503 with the last failure reason; Loading gives 409, so a client
    // can retry later.
    if (state_ == BoxState::Offline || state_ == BoxState::Connecting)
        return Outcome{503, "box " + name_ + " is not linked" +
                                (reason_.empty() ? std::string() : ": " + reason_)};
    if (state_ == BoxState::Loading)
        return Outcome{409, "box " + name_ + " is loading; try again when it is online"};
    return std::nullopt;
}

void ServedBox::write(std::vector<cli::StoredValue> values, Done done) {
    if (const auto refused = refusal())
        return done(*refused);
    // Writes skip afterQuiet: they are merged into the outbox at once.
    Pending pending{std::move(done), 0, Pending::Kind::Writes, {}};
    for (const cli::StoredValue& v : values) {
        published_.setValue(v.tag, v.value);
        // Each write gets the next number for its parameter: writes to tag T get 1 and then 2, the
        // outbox keeps only the second value, and once that is acknowledged acknowledged_[T] is 2,
        // which finishes both.
        pending.ticket.push_back({v.tag, ++written_[v.tag]});
        const auto same =
            std::ranges::find_if(outbox_, [&](const auto& o) { return o.tag == v.tag; });
        if (same == outbox_.end())
            outbox_.push_back(v);
        else
            same->value = v.value;
    }
    pending_.push_back(std::move(pending));
    observer_.valuesChanged(*this, values);
}

void ServedBox::recall(ModeList list, int index, Done done) {
    if (const auto refused = refusal())
        return done(*refused);
    afterQuiet(std::move(done), [this, list, index](Done reply) {
        // The session's link-up count is recorded; watch treats the load as done once a later
        // link-up raises it.
        pending_.push_back({std::move(reply), session_->onlineCount(), Pending::Kind::Load, {}});
        setState(BoxState::Loading);
        session_->startRecall(list, index);
    });
}

void ServedBox::storeMode(ModeList list, int index, std::string name, Done done) {
    if (const auto refused = refusal())
        return done(*refused);
    afterQuiet(std::move(done), [this, list, index, name = std::move(name)](Done reply) {
        // A store the session declines is answered 409 at once, leaving pending_ and the state
        // untouched.
        if (!session_->startStoreMode(list, index, name))
            return reply({409, "box " + name_ + " cannot store a mode now"});
        pending_.push_back(
            {std::move(reply), session_->onlineCount(), Pending::Kind::StoreMode, {}});
        setState(BoxState::Loading);
    });
}

void ServedBox::upload(PresetKind kind, std::vector<PresetValue> values, Done done) {
    if (const auto refused = refusal())
        return done(*refused);
    afterQuiet(std::move(done), [this, kind, values = std::move(values)](Done reply) {
        pending_.push_back({std::move(reply), session_->onlineCount(), Pending::Kind::Load, {}});
        setState(BoxState::Loading);
        session_->startUpload(kind, values);
    });
}

void ServedBox::reload(Done done) {
    if (closing_)
        return done({503, "the daemon is stopping"});
    if (state_ == BoxState::Loading)
        return done({409, "box " + name_ + " is loading already"});
    auto start = [this](Done reply) {
        // A fresh link downloads the whole image; the new session's first
        // link-up ends the reload.
        pending_.push_back({std::move(reply), 0, Pending::Kind::Load, {}});
        connectNow();
    };
    // Online, the reload waits behind earlier writes and steps; connecting or offline, the link
    // restarts at once.
    if (state_ == BoxState::Online)
        afterQuiet(std::move(done), std::move(start));
    else
        start(std::move(done));
}

void ServedBox::afterQuiet(Done done, std::function<void(Done)> step) {
    waiting_.push_back({std::move(step), std::move(done)});
}

void ServedBox::watch() {
    if (!session_)
        return;
    if (session_->failed())
        return linkLost();
    // Reports are held until known_, since before the first download published_ has no image to
    // apply them to.
    if (!reported_.empty() && known_) {
        std::vector<cli::StoredValue> values;
        values.swap(reported_);
        for (const cli::StoredValue& v : values)
            published_.setValue(v.tag, v.value);
        observer_.valuesChanged(*this, values);
    }
    // Link-up branch: it waits until the session is online and every Load has seen a higher
    // link-up count; a pending mode store also waits until the session has no follow-up left.
    if (state_ != BoxState::Online || !everOnline_) {
        if (!session_->online())
            return;
        const bool storing = std::ranges::any_of(
            pending_, [](const Pending& p) { return p.kind == Pending::Kind::StoreMode; });
        const bool loaded = std::ranges::all_of(pending_, [this](const Pending& p) {
            return p.kind != Pending::Kind::Load || session_->onlineCount() > p.onlineCountAtStart;
        });
        if (!loaded || (storing && session_->followUp() != kdsp::LinkState::None))
            return;
        reported_.clear();
        everOnline_ = true;
        texts_ = session_->texts();
        // The first download replaces published_ outright; later ones publish only what differs.
        if (!known_) {
            known_ = true;
            published_ = session_->store();
        } else {
            publishImageChanges();
        }
        setState(BoxState::Online);
        // Every pending operation, writes included, is answered ok here.
        finishAll({});
        return;
    }
    if (!session_->quiet())
        return;
    // Everything handed to the link so far is acknowledged.
    for (const auto& [tag, number] : inFlight_)
        acknowledged_[tag] = std::max(acknowledged_[tag], number);
    inFlight_.clear();
    finishAcknowledgedWrites();
    // The batch goes out before closing or a waiting step runs, so these wait for one more quiet
    // moment after it.
    if (!outbox_.empty())
        return sendOutbox();
    if (closing_)
        return finishClosing();
    if (!waiting_.empty()) {
        Waiting next = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        // One waiting step runs per quiet moment; the next waits until the link is quiet again.
        next.step(std::move(next.done));
    }
}

void ServedBox::linkLost() {
    // While closing, unsent writes are counted as outbox entries plus in-flight parameters, for
    // closingReport.
    if (closing_)
        unsentAtClose_ = static_cast<int>(outbox_.size() + inFlight_.size());
    reason_ = session_->failureReason();
    if (reason_.empty())
        reason_ = "the link to the box was lost";
    // Called from the timer, never from inside the session.
    session_.reset();
    everOnline_ = false;
    watchTimer_.stop();
    outbox_.clear();
    inFlight_.clear();
    const Outcome lost{502, "box " + name_ + " lost the link before acknowledging: " + reason_};
    std::vector<Waiting> waiting;
    waiting.swap(waiting_);
    // Both queues are swapped out before answering, so the loops walk lists the callbacks cannot
    // change.
    for (Waiting& w : waiting)
        w.done(lost);
    finishAll(lost);
    setState(BoxState::Offline);
    // While stopping, a lost link ends closing instead of scheduling a retry.
    if (closing_)
        closed_ = true;
    else
        retryTimer_.start(retryMs_);
}

void ServedBox::closeDown() {
    if (closing_)
        return;
    closing_ = true;
    retryTimer_.stop();
    std::vector<Waiting> waiting;
    waiting.swap(waiting_);
    for (Waiting& w : waiting)
        w.done({503, "the daemon is stopping"});
    // A map counts each parameter once, even when it is both queued and in flight: such a tag T
    // adds only 1 to owedAtClose_.
    std::map<Tag, bool> owed;
    for (const cli::StoredValue& v : outbox_)
        owed[v.tag] = true;
    for (const auto& [tag, number] : inFlight_)
        owed[tag] = true;
    owedAtClose_ = static_cast<int>(owed.size());
    // A link still searching owes the box nothing; one online or loading
    // is watched until it is quiet.
    if (!session_ || state_ == BoxState::Connecting || state_ == BoxState::Offline)
        finishClosing();
}

void ServedBox::finishClosing() {
    watchTimer_.stop();
    if (session_ && session_->online())
        session_->close();
    closed_ = true;
}

std::string ServedBox::closingReport() const {
    if (unsentAtClose_ > 0)
        return name_ + ": " + std::to_string(unsentAtClose_) +
               " write(s) did not reach the box: " + reason_;
    if (owedAtClose_ > 0)
        return name_ + ": " + std::to_string(owedAtClose_) + " write(s) still sent to the box";
    return {};
}

void ServedBox::sendOutbox() {
    // Each sent parameter carries its latest write number, so the next quiet moment acknowledges
    // that write and every earlier one.
    for (const cli::StoredValue& v : outbox_)
        inFlight_[v.tag] = written_[v.tag];
    session_->sendValues(outbox_);
    outbox_.clear();
}

void ServedBox::finishAcknowledgedWrites() {
    const auto acknowledged = [this](const Pending& p) {
        return p.kind == Pending::Kind::Writes &&
               std::ranges::all_of(p.ticket, [this](const auto& entry) {
                   // operator[] inserts 0 for a parameter never acknowledged, and write numbers
                   // start at 1, so such a ticket stays pending.
                   return acknowledged_[entry.first] >= entry.second;
               });
    };
    std::vector<Pending> finished;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (acknowledged(*it)) {
            finished.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks run only after the loop, so one that starts another operation cannot disturb the
    // erasing iteration.
    for (Pending& p : finished)
        p.done({});
}

void ServedBox::finishAll(const Outcome& outcome) {
    std::vector<Pending> finished;
    finished.swap(pending_);
    for (Pending& p : finished)
        p.done(outcome);
}

void ServedBox::setState(BoxState state) {
    if (state == state_)
        return;
    state_ = state;
    observer_.stateChanged(*this);
}

void ServedBox::publishImageChanges() {
    const ParameterStore& now = session_->store();
    std::vector<cli::StoredValue> changed;
    // Every slot of every page is compared, so clients get only the values a reload or recall
    // changed.
    for (int page = 0; page < PageCount; ++page)
        for (int slot = 0; slot < SlotsPerPage; ++slot)
            if (now.value(page, slot) != published_.value(page, slot))
                changed.push_back({makeTag(page, slot), now.value(page, slot)});
    published_ = now;
    if (!changed.empty())
        observer_.valuesChanged(*this, changed);
}

} // namespace kdsp::serve
