#pragma once

#include "cli/fleet_hosts.h"
#include "cli/named_values.h"
#include "presets/preset_kind.h"
#include "presets/preset_reader.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kdsp::cli {

// What `kdsp fleet` does on every box once it is online.
struct FleetAction {
    enum class Kind { Status, Backup, Restore, Set, Diff } kind = Kind::Status;
    std::filesystem::path folder;                   // Backup: writes FOLDER/NAME.Nddt
    PresetKind uploadKind = PresetKind::WholeSetup; // Restore
    std::vector<PresetValue> values; // Restore: the values a load stores; Diff: the file's
    std::vector<StoredValue> writes; // Set
};

// How one box fared.
struct FleetOutcome {
    std::string name;
    bool ok = false;      // reached and the action done
    bool differs = false; // Diff: the box holds other values than the file
    std::string result;   // one line: what was done, or why it failed
    double seconds = 0;
};

struct FleetProgress {
    int total = 0;
    int done = 0;
    int failed = 0;
    int percent = 0; // the mean transfer progress of the boxes still working
};

// Runs `action` on every box at once: one link engine per box, all on the
// calling thread's Qt event loop (a QCoreApplication must exist). A box
// that fails never holds up or stops the others. `report` is called when
// the progress changes. Outcomes are in the order of `hosts`.
std::vector<FleetOutcome> RunFleet(std::span<const FleetHost> hosts, const FleetAction& action,
                                   const std::function<void(const FleetProgress&)>& report);

} // namespace kdsp::cli
