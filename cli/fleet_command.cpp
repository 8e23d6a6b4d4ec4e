#include "cli/box_command.h"
#include "cli/fleet_run.h"
#include "cli/preset_file_kind.h"
#include "cli/preset_sources.h"
#include "cli/readable_files.h"
#include "presets/preset_file_io.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>

namespace kdsp::cli {

namespace {

constexpr const char* FleetUsage =
    "fleet takes HOSTS ACTION: status, backup DIR, restore FILE, set NAME VALUE... or diff FILE";

// A hosts file lists a venue, not megabytes.
constexpr std::size_t MaxHostsFileSize = 1 << 20;

std::optional<std::vector<FleetHost>> loadHosts(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::string text(MaxHostsFileSize + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (!in.eof() || text.size() > MaxHostsFileSize) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    auto hosts = ParseHostsFile(text, error);
    if (!hosts)
        error = file + ": " + error;
    return hosts;
}

// The values a restore sends and the kind of upload, or a reason.
bool loadRestore(const std::string& file, FleetAction& action, std::string& error) {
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
    if (words.empty() || words.size() % 2 != 0) {
        error = "fleet set needs NAME VALUE pairs";
        return false;
    }
    return ParseWritePairs(words, false, action.writes, error);
}

// Parses the action and loads what it needs. Returns an exit status when
// the command must stop here.
std::optional<int> parseAction(Args args, FleetAction& action, Streams io) {
    const std::string verb = args.empty() ? "" : args[0];
    std::string error;
    if (verb == "status" && args.size() == 1) {
        action.kind = FleetAction::Kind::Status;
    } else if (verb == "backup" && args.size() == 2) {
        action.kind = FleetAction::Kind::Backup;
        action.folder = args[1];
        std::error_code failed;
        std::filesystem::create_directories(action.folder, failed);
        if (failed) {
            io.err << "kdsp: fleet: cannot create " << args[1] << ": " << failed.message() << '\n';
            return ExitFailed;
        }
    } else if (verb == "restore" && args.size() == 2) {
        action.kind = FleetAction::Kind::Restore;
        if (!loadRestore(args[1], action, error)) {
            io.err << "kdsp: fleet: " << error << '\n';
            return ExitFailed;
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
            return ExitFailed;
        }
        action.values = std::move(*values);
    } else {
        return BadUsage(io, FleetUsage);
    }
    return std::nullopt;
}

void printTable(const std::vector<FleetOutcome>& outcomes, std::ostream& out) {
    std::size_t nameWidth = 3, resultWidth = 6;
    std::vector<std::string> results;
    for (const FleetOutcome& o : outcomes) {
        results.push_back(o.ok ? o.result : "failed: " + o.result);
        nameWidth = std::max(nameWidth, o.name.size());
        resultWidth = std::max(resultWidth, results.back().size());
    }
    const auto row = [&](const std::string& name, const std::string& result,
                         const std::string& time) {
        out << name << std::string(nameWidth - name.size() + 2, ' ') << result
            << std::string(resultWidth - result.size() + 2, ' ') << time << '\n';
    };
    row("box", "result", "time");
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1fs", outcomes[i].seconds);
        row(outcomes[i].name, results[i], seconds);
    }
}

} // namespace

int RunFleetCommand(Args args, Streams io) {
    if (args.size() < 2)
        return BadUsage(io, FleetUsage);
    std::string error;
    const auto hosts = loadHosts(args[0], error);
    if (!hosts)
        return BadUsage(io, "fleet: " + error);
    FleetAction action;
    if (const auto status = parseAction(args.subspan(1), action, io))
        return *status;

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
    printTable(outcomes, io.out);
    const bool allGood =
        std::ranges::all_of(outcomes, [](const FleetOutcome& o) { return o.ok && !o.differs; });
    return allGood ? ExitOk : ExitFailed;
}

} // namespace kdsp::cli
