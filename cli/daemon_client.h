#pragma once

#include "cli/cli.h"
#include "cli/named_values.h"
#include "link/link_texts.h"
#include "model/page_catalogue.h"
#include "presets/preset_kind.h"
#include "presets/preset_reader.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kdsp::cli {

// A `kdsp box` action as it goes to a kdsp-serve daemon.
struct DaemonAction {
    enum class Kind {
        Info,
        Modes,
        Dump,
        Get,
        Set,
        Recall,
        Store,
        Backup,
        Restore
    } kind = Kind::Info;
    std::vector<Target> targets;     // Get
    std::vector<StoredValue> writes; // Set, checked as for a box of its own
    std::vector<std::string> sent;   // Set: the line of each write
    bool raw = false;
    ModeList list = ModeList::System;
    int index = 0;
    std::string name; // Store
    // Backup writes the daemon's image as `file`; Restore sends `values`
    // (already checked) as a readable preset.
    std::filesystem::path file;
    PresetKind fileKind = PresetKind::WholeSetup;
    std::vector<PresetValue> values;
};

// "daemon:URL" of KDSP_BOX, or the URL of --daemon: http://HOST:PORT with
// an optional /BOX naming one of the daemon's boxes (its first otherwise).
// Runs `action` there, with KDSP_SERVE_TOKEN as the bearer token when set,
// and prints what the box command prints. Needs a QCoreApplication.
int RunDaemonAction(const std::string& url, const DaemonAction& action, Streams io);

} // namespace kdsp::cli
