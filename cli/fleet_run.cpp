/*
 * Runs one action on many boxes at once on the calling thread. Each box is wrapped in a FleetBox
 * that owns its own BoxSession and log. RunFleet creates and starts all the boxes, then loops: it
 * waits for Qt events, lets every box step, and recomputes the combined progress, reporting it
 * when it changed, until every box is done. A FleetBox connects, acts once it is online, then
 * waits for its action to settle. Finishing records the outcome and destroys the session, and a
 * null session is what marks the box done.
 */
#include "cli/fleet_run.h"

#include "cli/box_session.h"
#include "cli/preset_sources.h"
#include "presets/preset_diff.h"
#include "presets/preset_file_io.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <memory>
#include <sstream>

namespace kdsp::cli {

namespace {

using Clock = std::chrono::steady_clock;

// At most this many differing parameter names are shown in a diff result line.
constexpr std::size_t NamesShown = 3;

// Returns the last log line that is not all spaces, with its leading spaces removed, or "no
// answer" for a log with no such line.
std::string lastLine(const std::string& log) {
    std::istringstream lines(log);
    std::string line, last;
    while (std::getline(lines, line))
        if (line.find_first_not_of(' ') != std::string::npos)
            last = line.substr(line.find_first_not_of(' '));
    return last.empty() ? "no answer" : last;
}

// The stored index counts from 0 but is printed from 1. The name is appended only for an index in
// 0..ModesPerList-1; e.g. a stored 2 prints "system mode 3" and then the third name, while an
// index out of range prints only the number.
std::string modeText(const BoxSession& session, const char* list, int slot,
                     const std::array<std::string, ModesPerList>& names) {
    const int index = session.store().value(PageSystem, slot);
    std::string text = std::string(list) + " mode " + std::to_string(index + 1);
    if (index >= 0 && index < ModesPerList)
        text += " " + names[static_cast<std::size_t>(index)];
    return text;
}

// E.g. count(1, "value") is "1 value" and count(0, "value") is "0 values".
std::string count(std::size_t n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// E.g. five differences named A to E give "differs in 5 parameters: A, B, C, ...".
std::string differenceText(const std::vector<PresetDifference>& differences) {
    std::string text = "differs in " + count(differences.size(), "parameter") + ":";
    for (std::size_t i = 0; i < differences.size() && i < NamesShown; ++i)
        text += (i ? ", " : " ") + differences[i].name;
    if (differences.size() > NamesShown)
        text += ", ...";
    return text;
}

// One box through connect, action and sign-off, advanced by step() after
// every turn of the event loop.
class FleetBox {
public:
    // log_ is declared before session_, so it is constructed before the session that is given it
    // and outlives it.
    FleetBox(const FleetHost& host, const FleetAction& action)
        : action_(action), session_(std::make_unique<BoxSession>(host.connection, log_)) {
        outcome_.name = host.name;
    }

    void start() {
        started_ = Clock::now();
        session_->start();
    }

    bool done() const { return session_ == nullptr; }
    const FleetOutcome& outcome() const { return outcome_; }
    // A negative session percent counts as 0, and a finished box counts as 100.
    int percent() const { return session_ ? std::max(session_->percent(), 0) : 100; }

    // The checks run in order: a failure ends the box at once, an offline box waits, the first
    // online step acts, and later steps wait for the action to settle. A Restore settles when the
    // online count rises above the one taken at upload start; a Set settles when the link is
    // quiet.
    void step() {
        if (done())
            return;
        if (session_->failed())
            return finish(false, session_->failureReason().empty() ? lastLine(log_.str())
                                                                   : session_->failureReason());
        if (!session_->online())
            return;
        // act() can return without setting acting_ (a Restore on a busy link), so it is tried
        // again on the next step.
        if (!acting_)
            return act();
        const bool finished = action_.kind == FleetAction::Kind::Restore
                                  ? session_->onlineCount() > onlineBefore_
                                  : session_->quiet();
        if (finished)
            finish(true, action_.kind == FleetAction::Kind::Restore
                             ? "restored " + count(action_.values.size(), "value")
                             : "set " + count(action_.writes.size(), "value"));
    }

private:
    // Status, Backup and Diff finish at once from values the session already holds. Restore and
    // Set start a transfer and set acting_, so step() then waits for it to settle.
    void act() {
        switch (action_.kind) {
        case FleetAction::Kind::Status: {
            const auto& texts = session_->texts();
            return finish(
                true, "online, " +
                          modeText(*session_, "system", SystemModeSlot, texts.systemModeNames) +
                          ", " + modeText(*session_, "hint", HintModeSlot, texts.hintModeNames));
        }
        case FleetAction::Kind::Backup: {
            // E.g. box "hall" and folder "out" give out/hall.Nddt.
            const auto file = action_.folder / (outcome_.name + ".Nddt");
            std::error_code why;
            const bool written =
                WritePresetFile(file, PresetKind::WholeSetup, session_->store(), why);
            return finish(written, written
                                       ? "wrote " + file.string()
                                       : "cannot write " + file.string() + ": " + why.message());
        }
        case FleetAction::Kind::Diff: {
            const auto differences =
                ComparePresets(action_.values, BoxPresetValues(session_->store()));
            outcome_.differs = !differences.empty();
            return finish(true, differences.empty() ? "equal" : differenceText(differences));
        }
        case FleetAction::Kind::Restore:
            // An upload starts only from a quiet link.
            if (!session_->quiet())
                return;
            // Taken just before the upload, so step() can see the count go up when the box comes
            // back online after it.
            onlineBefore_ = session_->onlineCount();
            session_->startUpload(action_.uploadKind, action_.values);
            break;
        case FleetAction::Kind::Set:
            session_->sendValues(action_.writes);
            break;
        }
        acting_ = true;
    }

    // Seconds are counted from start(). Only a successful box closes its session before the
    // session is destroyed; a failed one is just destroyed.
    void finish(bool ok, std::string result) {
        outcome_.ok = ok;
        outcome_.result = std::move(result);
        outcome_.seconds = std::chrono::duration<double>(Clock::now() - started_).count();
        if (ok)
            session_->close();
        // A null session marks the box done, so any later step() returns at once.
        session_.reset();
    }

    // A reference: every FleetBox shares the one action passed to RunFleet.
    const FleetAction& action_;
    std::ostringstream log_;
    std::unique_ptr<BoxSession> session_;
    FleetOutcome outcome_;
    Clock::time_point started_;
    bool acting_ = false;
    int onlineBefore_ = 0;
};

// E.g. four boxes, one done and failed and three working at 20, 50 and 80 percent, give done 1,
// failed 1 and percent 50. The integer mean truncates, and it is 100 once no box is working.
FleetProgress progressOf(const std::vector<std::unique_ptr<FleetBox>>& boxes) {
    FleetProgress progress;
    progress.total = static_cast<int>(boxes.size());
    int working = 0, percentSum = 0;
    for (const auto& box : boxes) {
        if (box->done()) {
            ++progress.done;
            progress.failed += box->outcome().ok ? 0 : 1;
        } else {
            ++working;
            percentSum += box->percent();
        }
    }
    progress.percent = working ? percentSum / working : 100;
    return progress;
}

// Compares every field, so RunFleet reports only when something visible changed.
bool operator==(const FleetProgress& a, const FleetProgress& b) {
    return a.total == b.total && a.done == b.done && a.failed == b.failed && a.percent == b.percent;
}

} // namespace

std::vector<FleetOutcome> RunFleet(std::span<const FleetHost> hosts, const FleetAction& action,
                                   const std::function<void(const FleetProgress&)>& report) {
    std::vector<std::unique_ptr<FleetBox>> boxes;
    // Every box is created before any starts. Each is held by pointer, so none moves while the
    // loop runs.
    for (const FleetHost& host : hosts)
        boxes.push_back(std::make_unique<FleetBox>(host, action));
    for (auto& box : boxes)
        box->start();

    FleetProgress shown = progressOf(boxes);
    // Reported once before any event, so the caller sees the total at the start.
    report(shown);
    while (shown.done < shown.total) {
        // Blocks until at least one event arrives, so the loop does not spin. Every box steps
        // after each wake, whichever box the event was for.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        for (auto& box : boxes)
            box->step();
        const FleetProgress now = progressOf(boxes);
        if (!(now == shown))
            report(now);
        shown = now;
    }

    // Outcomes follow the order of hosts, not the order in which boxes finished.
    std::vector<FleetOutcome> outcomes;
    for (const auto& box : boxes)
        outcomes.push_back(box->outcome());
    return outcomes;
}

} // namespace kdsp::cli
