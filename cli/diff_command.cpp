/*
 * Compares two presets, each read from a preset file or fetched live from a box, and prints their
 * differences as text or JSON. load turns either kind of source into preset values, and
 * ComparePresets finds the differences. The exit status tells equal (0), different (1) and error
 * (2) apart.
 */
#include "cli/cli.h"
#include "cli/json_output.h"
#include "cli/preset_sources.h"
#include "presets/preset_diff.h"

#include <ostream>

namespace kdsp::cli {

namespace {

constexpr int ExitDifferent = 1;
constexpr int ExitError = 2;

// A file, or a box named as tcp:HOST:PORT, serial:DEVICE or usb.
std::optional<std::vector<PresetValue>> load(const std::string& source, BoxFetcher fetch,
                                             Streams io) {
    // Box addresses are tried before files, so a source that parses as one is never opened as a
    // file.
    if (const auto box = ParseBoxAddress(source)) {
        if (fetch == nullptr) {
            io.err << "kdsp: diff: this build has no link to a box\n";
            return std::nullopt;
        }
        // fetch reports its own trouble on io.err; a null store adds the "not reached" line.
        const auto store = fetch(*box, io.err);
        if (!store) {
            io.err << "kdsp: diff: " << source << " was not reached\n";
            return std::nullopt;
        }
        return BoxPresetValues(*store);
    }
    // A tcp: or serial: source that failed to parse as a box is refused rather than read as a file
    // of that name.
    if (source.starts_with("tcp:") || source.starts_with("serial:")) {
        io.err << "kdsp: diff: '" << source
               << "' is not a box address: tcp:HOST:PORT (port 1..65535) or serial:DEVICE\n";
        return std::nullopt;
    }
    std::string error;
    auto values = LoadPresetValues(source, error);
    if (!values)
        io.err << "kdsp: diff: " << error << '\n';
    return values;
}

// A block header prints whenever the block changes, so differences of one block share a header
// only when they are adjacent.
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
    std::vector<std::string> sources;
    for (const std::string& arg : args) {
        if (arg == "--json")
            json = true;
        else
            sources.push_back(arg);
    }
    if (sources.size() != 2) {
        io.err << "kdsp: diff takes A B [--json]: each a .Nddt, .EQdt or .toml file, or a box "
                  "as tcp:HOST:PORT, serial:DEVICE or usb\n";
        return ExitError;
    }
    const auto a = load(sources[0], fetch, io);
    if (!a)
        return ExitError;
    const auto b = load(sources[1], fetch, io);
    if (!b)
        return ExitError;

    const auto differences = ComparePresets(*a, *b);
    if (json)
        io.out << DifferencesJson(sources[0], sources[1], differences);
    else
        printText(differences, io.out);
    // Both sources loaded and no difference found gives ExitOk.
    return differences.empty() ? ExitOk : ExitDifferent;
}

} // namespace kdsp::cli
