#include "cli/box_config.h"
#include "cli/cli.h"
#include "cli/json_output.h"
#include "cli/preset_sources.h"
#include "presets/preset_diff.h"

#include <filesystem>
#include <ostream>

namespace kdsp::cli {

namespace {

constexpr int ExitDifferent = 1;
constexpr int ExitError = 2;

// One side of the comparison: a file, or a box to download.
struct Side {
    std::string word;
    std::optional<BoxConnection> box;
    std::optional<std::vector<PresetValue>> values;
};

bool looksLikeBoxAddress(const std::string& word) {
    return word.starts_with("tcp:") || word.starts_with("serial:");
}

// A box address or a name of the config file's [boxes]; anything else is a
// file. An existing file wins over a box name.
bool classify(Side& side, const BoxConfig& config, Streams io) {
    std::error_code failed;
    if (auto box = ParseBoxAddress(side.word)) {
        side.box = std::move(box);
        return true;
    }
    if (std::filesystem::exists(side.word, failed)) {
        return true;
    }
    if (const auto named = config.boxes.find(side.word); named != config.boxes.end()) {
        side.box = named->second;
        return true;
    }
    if (looksLikeBoxAddress(side.word)) {
        io.err << "kdsp: diff: '" << side.word
               << "' is not a box address: tcp:HOST:PORT with a port 1..65535, or "
                  "serial:DEVICE\n";
        return false;
    }
    return true;
}

void printText(const std::vector<PresetDifference>& differences, std::ostream& out) {
    std::string block;
    for (const PresetDifference& d : differences) {
        if (d.block != block) {
            block = d.block;
            out << '[' << block << "]\n";
        }
        out << "  " << d.name << ": " << d.aText << " -> " << d.bText << '\n';
    }
}

} // namespace

int RunDiffCommand(Args args, Streams io, BoxFetcher fetch) {
    bool json = false;
    std::vector<Side> sides;
    for (const std::string& arg : args) {
        if (arg == "--json")
            json = true;
        else
            sides.push_back({arg, std::nullopt, std::nullopt});
    }
    if (sides.size() != 2) {
        io.err << "kdsp: diff takes A B [--json]: each a .Nddt, .EQdt or .toml file, or a box "
                  "as tcp:HOST:PORT, serial:DEVICE, usb or a name from the config file\n";
        return ExitError;
    }
    std::string error;
    const auto config = LoadBoxConfig(SystemEnvironment, error);
    if (!config) {
        io.err << "kdsp: diff: " << error << '\n';
        return ExitError;
    }
    // Files first: a bad one is reported before any box is linked.
    std::vector<BoxConnection> boxes;
    for (Side& side : sides) {
        if (!classify(side, *config, io))
            return ExitError;
        if (side.box) {
            boxes.push_back(*side.box);
            continue;
        }
        side.values = LoadPresetValues(side.word, error);
        if (!side.values) {
            io.err << "kdsp: diff: " << error << '\n';
            return ExitError;
        }
    }
    if (!boxes.empty()) {
        if (fetch == nullptr) {
            io.err << "kdsp: diff: this build has no link to a box\n";
            return ExitError;
        }
        // Both boxes download at once.
        const auto stores = fetch(boxes, io.err);
        std::size_t next = 0;
        for (Side& side : sides) {
            if (!side.box)
                continue;
            const auto& store = stores[next++];
            if (!store) {
                io.err << "kdsp: diff: " << side.word << " was not reached\n";
                return ExitError;
            }
            side.values = BoxPresetValues(*store);
        }
    }

    const auto differences = ComparePresets(*sides[0].values, *sides[1].values);
    if (json)
        io.out << DifferencesJson(sides[0].word, sides[1].word, differences);
    else
        printText(differences, io.out);
    return differences.empty() ? ExitOk : ExitDifferent;
}

} // namespace kdsp::cli
