/*
 * Runs one action (status, backup, restore, set or diff) on every box of a hosts file and reports
 * each box's outcome as a table or JSON. The action is parsed and its files loaded or checked
 * before any box is contacted. Only then is a QCoreApplication made and RunFleet run, with
 * progress rewritten on one stderr line. The exit status is 0 when all succeed and match, 1 when
 * some differ and 2 when any fail.
 */
#include "cli/backup_folder.h"
#include "cli/box_command.h"
#include "cli/fleet_run.h"
#include "cli/json_output.h"
#include "cli/preset_file_kind.h"
#include "cli/preset_sources.h"
#include "cli/readable_files.h"
#include "presets/preset_file_io.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>

namespace kdsp::cli {

namespace {

constexpr const char* FleetUsage = "fleet takes HOSTS ACTION [--json]: status, backup DIR, restore "
                                   "FILE, set NAME VALUE... or diff FILE";

// As diff's: all equal or done, some differ, some failed (or nothing ran).
constexpr int ExitSomeDiffer = 1;
constexpr int ExitSomeFailed = 2;

// A hosts file lists a venue, not megabytes.
// The values a restore sends and the kind of upload, or a reason.
bool loadRestore(const std::string& file, FleetAction& action, std::string& error) {
    // A .toml preset is refused when a raw value lies out of range; its kind comes from its
    // contents, and only the values that kind accepts are kept.
    if (IsReadableFile(file)) {
        const auto preset = LoadReadableFile(file, error);
        if (!preset)
            return false;
        if (const auto refusal = RawOutsideRangeRefusal(*preset)) {
            error = file + ": " + *refusal;
            return false;
        }
        action.uploadKind = KindOfReadablePreset(*preset);
        action.values = AcceptedValues(action.uploadKind, preset->values);
        return true;
    }
    // Otherwise the kind comes from the file itself, and every value read is sent.
    const auto kind = PresetKindOfFile(file);
    if (!kind) {
        error = file + ": not a preset file (.Nddt, .EQdt or .toml)";
        return false;
    }
    const PresetReadResult read = ReadPresetFile(file, *kind);
    if (read.status != PresetStatus::Ok) {
        error = PresetReadFailure(file, read);
        return false;
    }
    action.uploadKind = *kind;
    action.values = read.values;
    return true;
}

bool parseSet(Args words, FleetAction& action, std::string& error) {
    // Counting the words first gives the pairs message before ParseWritePairs sees any value, so
    // "set a 1 b" fails here.
    if (words.empty() || words.size() % 2 != 0) {
        error = "fleet set needs NAME VALUE pairs";
        return false;
    }
    return ParseWritePairs(words, false, action.writes, error);
}

// Parses the action and loads what it needs. Returns an exit status when
// the command must stop here.
std::optional<int> parseAction(Args args, FleetAction& action, Streams io) {
    // Each verb needs its exact argument count except set, whose pairs parseSet checks; anything
    // else gets the usage line.
    const std::string verb = args.empty() ? "" : args[0];
    std::string error;
    if (verb == "status" && args.size() == 1) {
        action.kind = FleetAction::Kind::Status;
    } else if (verb == "backup" && args.size() == 2) {
        action.kind = FleetAction::Kind::Backup;
        action.folder = args[1];
        // The backup folder is checked before any box is contacted, and a problem exits 2 rather
        // than as bad usage.
        if (const auto why = UnwritableFolder(action.folder, true)) {
            io.err << "kdsp: fleet: cannot write backups to " << args[1] << ": " << *why << '\n';
            return ExitSomeFailed;
        }
    } else if (verb == "restore" && args.size() == 2) {
        action.kind = FleetAction::Kind::Restore;
        if (!loadRestore(args[1], action, error)) {
            io.err << "kdsp: fleet: " << error << '\n';
            return ExitSomeFailed;
        }
    } else if (verb == "set") {
        action.kind = FleetAction::Kind::Set;
        if (!parseSet(args.subspan(1), action, error))
            return BadUsage(io, "fleet: " + error);
    } else if (verb == "diff" && args.size() == 2) {
        action.kind = FleetAction::Kind::Diff;
        auto values = LoadPresetValues(args[1], error);
        if (!values) {
            io.err << "kdsp: fleet: " << error << '\n';
            return ExitSomeFailed;
        }
        action.values = std::move(*values);
    } else {
        return BadUsage(io, FleetUsage);
    }
    return std::nullopt;
}

// A failed box shows "failed" even if it also differs.
std::string statusOf(const FleetOutcome& o) {
    if (!o.ok)
        return "failed";
    return o.differs ? "differs" : "done";
}

void printJson(const std::vector<FleetOutcome>& outcomes, std::ostream& out) {
    std::vector<FleetRow> rows;
    for (const FleetOutcome& o : outcomes)
        rows.push_back({o.name, statusOf(o), o.result, o.seconds});
    out << FleetJson(rows);
}

void printTable(const std::vector<FleetOutcome>& outcomes, std::ostream& out) {
    // The minimum widths are those of the headers "box" and "result", so the columns line up with
    // the heading.
    std::size_t nameWidth = 3, resultWidth = 6;
    std::vector<std::string> results;
    for (const FleetOutcome& o : outcomes) {
        // Failed rows carry their reason after "failed: ".
        results.push_back(o.ok ? o.result : "failed: " + o.result);
        nameWidth = std::max(nameWidth, o.name.size());
        resultWidth = std::max(resultWidth, results.back().size());
    }
    const auto row = [&](const std::string& name, const std::string& result,
                         const std::string& time) {
        // Each column is padded to its widest entry plus two spaces.
        out << name << std::string(nameWidth - name.size() + 2, ' ') << result
            << std::string(resultWidth - result.size() + 2, ' ') << time << '\n';
    };
    row("box", "result", "time");
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        char seconds[32];
        // The time has one decimal, e.g. 12.04 prints as "12.0s".
        std::snprintf(seconds, sizeof seconds, "%.1fs", outcomes[i].seconds);
        row(outcomes[i].name, results[i], seconds);
    }
}

} // namespace

int RunFleetCommand(Args all, Streams io) {
    std::vector<std::string> args;
    bool json = false;
    // --json may appear anywhere; every other argument keeps its order.
    for (const std::string& arg : all) {
        if (arg == "--json")
            json = true;
        else
            args.push_back(arg);
    }
    if (args.size() < 2)
        return BadUsage(io, FleetUsage);
    std::string error;
    // The hosts file is the first argument; the action and its own arguments follow.
    const auto hosts = LoadHostsFile(args[0], error);
    if (!hosts)
        return BadUsage(io, "fleet: " + error);
    FleetAction action;
    if (const auto status = parseAction(Args(args).subspan(1), action, io))
        return *status;

    // QCoreApplication keeps references to argc and argv, so both must outlive app; it is made
    // only once parsing and loading have succeeded.
    int argc = 1;
    char name[] = "kdsp";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const auto outcomes = RunFleet(*hosts, action, [&](const FleetProgress& p) {
        // One line, rewritten in place.
        io.err << "\r" << p.done << '/' << p.total << " boxes done, " << p.failed << " failed";
        if (p.done < p.total)
            io.err << ", transfers at " << p.percent << "%  ";
        else
            io.err << "                    \n";
        io.err.flush();
    });
    if (json)
        printJson(outcomes, io.out);
    else
        printTable(outcomes, io.out);
    // Failures take precedence over differences in the exit status.
    if (std::ranges::any_of(outcomes, [](const FleetOutcome& o) { return !o.ok; }))
        return ExitSomeFailed;
    if (std::ranges::any_of(outcomes, [](const FleetOutcome& o) { return o.differs; }))
        return ExitSomeDiffer;
    return ExitOk;
}

} // namespace kdsp::cli
