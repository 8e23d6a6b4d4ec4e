/*
 * Implements the preset command: dump, check, write, export and import. Dump and check read a
 * preset file whose kind comes from its extension. Write builds a store from the startup values
 * plus PAGE:SLOT=VALUE lines read from standard input. Export renders a preset as readable TOML
 * text; import applies such a file over the startup values and writes a preset file. Dump's
 * default lines use the same PAGE:SLOT=VALUE form that write reads.
 */
#include "cli/cli.h"
#include "cli/file_messages.h"
#include "cli/named_values.h"
#include "cli/preset_file_kind.h"
#include "cli/preset_sources.h"
#include "cli/readable_files.h"
#include "presets/preset_file_io.h"

#include <cerrno>
#include <istream>
#include <ostream>

namespace kdsp::cli {

namespace {

// One "PAGE:SLOT=VALUE" line into the store; false when it is not one.
bool applyLine(const std::string& line, ParameterStore& store) {
    // E.g. "2:5=100": the colon is at 1 and '=' at 3, giving page "2", slot "5" and value "100";
    // an '=' before the colon is refused.
    const auto colon = line.find(':');
    const auto equals = line.find('=');
    long long page = 0, slot = 0, value = 0;
    if (colon == std::string::npos || equals == std::string::npos || equals < colon ||
        !ParseInt(line.substr(0, colon), page) ||
        !ParseInt(line.substr(colon + 1, equals - colon - 1), slot) ||
        !ParseInt(line.substr(equals + 1), value) || value < 0 || value > 65535 ||
        !PageTable::contains(static_cast<int>(page), static_cast<int>(slot)))
        return false;
    store.setValue(static_cast<int>(page), static_cast<int>(slot),
                   static_cast<std::int32_t>(value));
    return true;
}

int runWrite(const std::filesystem::path& file, PresetKind kind, Streams io) {
    // Starting from the startup store means slots the input leaves out keep their startup values.
    ParameterStore store = StartupStore();
    std::string line;
    int number = 0;
    // errno is cleared so that a stale value is not reported; if a failed read sets none, EIO is
    // used instead.
    errno = 0;
    while (std::getline(io.in, line)) {
        ++number;
        // Drops a trailing carriage return, so input with CRLF line ends reads the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // The first bad line stops the command before anything is written.
        if (!applyLine(line, store))
            return BadUsage(io, "stdin line " + std::to_string(number) + ": '" + line +
                                    "' is not PAGE:SLOT=VALUE inside the store");
    }
    // A folder or a failing device as input must not pass for an empty one.
    if (io.in.bad()) {
        io.err << "kdsp: cannot read standard input: "
               << std::error_code(errno != 0 ? errno : EIO, std::generic_category()).message()
               << '\n';
        return ExitFailed;
    }
    std::error_code why;
    if (!WritePresetFile(file, kind, store, why)) {
        io.err << CannotWriteMessage(file, why) << '\n';
        return ExitFailed;
    }
    return ExitOk;
}

// Whether writing `output` would replace `input` itself, under its own name
// or another (a link).
bool sameFile(const std::filesystem::path& input, const std::filesystem::path& output) {
    std::error_code ignored;
    // Any error counts as different files; e.g. an output that does not exist yet gives false.
    return std::filesystem::equivalent(input, output, ignored);
}

// preset export FILE [-o OUT.toml] [--date]
int runExport(Args args, Streams io) {
    bool withDate = false;
    std::vector<std::string> words;
    for (const std::string& arg : args) {
        if (arg == "--date")
            withDate = true;
        else
            words.push_back(arg);
    }
    // The accepted shapes are FILE or FILE -o OUT, with --date allowed anywhere.
    if ((words.size() != 1 && words.size() != 3) || (words.size() == 3 && words[1] != "-o"))
        return BadUsage(io, "preset export takes FILE.Nddt|FILE.EQdt [-o OUT.toml] [--date]");
    const std::filesystem::path file = words[0];
    const auto kind = PresetKindOfFile(file);
    if (!kind)
        return BadUsage(io, "a preset file ends in .Nddt or .EQdt, not '" + words[0] + "'");
    if (words.size() == 3 && !IsReadableFile(words[2]))
        return BadUsage(io, "preset export writes a .toml file, not '" + words[2] + "'");
    // Refused before anything is read, so the export can never replace its own source.
    if (words.size() == 3 && sameFile(file, words[2]))
        return BadUsage(io, "preset export would overwrite its own input '" + words[2] + "'");
    std::string error;
    const auto values = LoadPresetValues(file, error);
    if (!values) {
        io.err << "kdsp: " << error << '\n';
        return ExitFailed;
    }
    const std::string text = FormatReadablePreset(*kind, *values, ReadableHeaderNow(withDate));
    // Without -o, the TOML text goes to standard output.
    if (words.size() == 1) {
        io.out << text;
        return ExitOk;
    }
    if (const std::error_code why = WriteFileAtomically(words[2], text)) {
        io.err << CannotWriteMessage(words[2], why) << '\n';
        return ExitFailed;
    }
    return ExitOk;
}

// preset import IN.toml -o OUT.Nddt|OUT.EQdt
int runImport(Args args, Streams io) {
    if (args.size() != 3 || args[1] != "-o")
        return BadUsage(io, "preset import takes IN.toml -o OUT.Nddt|OUT.EQdt");
    const auto kind = PresetKindOfFile(args[2]);
    if (!kind)
        return BadUsage(io, "preset import writes a .Nddt or .EQdt file, not '" + args[2] + "'");
    std::string error;
    const auto preset = LoadReadableFile(args[0], error, *kind);
    if (!preset) {
        io.err << "kdsp: " << error << '\n';
        return ExitFailed;
    }
    // The values are applied over the startup store, so slots the TOML file leaves out keep their
    // startup values.
    ParameterStore store = StartupStore();
    ApplyPresetValues(preset->values, store);
    std::error_code why;
    if (!WritePresetFile(args[2], *kind, store, why)) {
        io.err << CannotWriteMessage(args[2], why) << '\n';
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace

int RunPresetCommand(Args args, Streams io) {
    if (!args.empty() && args[0] == "export")
        return runExport(args.subspan(1), io);
    if (!args.empty() && args[0] == "import")
        return runImport(args.subspan(1), io);
    // Names and texts instead of addresses and numbers, for dump.
    const bool names = args.size() == 3 && args[0] == "dump" && args[1] == "--names";
    const std::vector<std::string> dumpArgs = {"dump", names ? args[2] : ""};
    if (names)
        args = dumpArgs;
    if (args.size() != 2)
        return BadUsage(
            io,
            "preset takes dump [--names] FILE, check FILE, write FILE, export FILE or import FILE");
    const std::string& verb = args[0];
    const std::filesystem::path file = args[1];
    const auto kind = PresetKindOfFile(file);
    if (!kind)
        return BadUsage(io, "a preset file ends in .Nddt or .EQdt, not '" + args[1] + "'");

    if (verb == "write")
        return runWrite(file, *kind, io);
    if (verb != "dump" && verb != "check")
        return BadUsage(io, "unknown preset command '" + verb + "'; use dump, check or write");

    const PresetReadResult result = ReadPresetFile(file, *kind);
    // Dump reports a failure on the error stream; for check, the verdict is its output, so it goes
    // to standard output.
    if (result.status != PresetStatus::Ok) {
        if (verb == "dump")
            io.err << "kdsp: " << PresetReadFailure(file, result) << '\n';
        else
            io.out << PresetReadFailure(file, result) << '\n';
        return ExitFailed;
    }
    if (verb == "check") {
        io.out << "ok\n";
        return ExitOk;
    }
    // Without --names, each line uses the PAGE:SLOT=VALUE form that write reads back.
    for (const PresetValue& v : result.values) {
        if (names)
            io.out << NamedValueLine(v.tag, v.value) << '\n';
        else
            io.out << pageOf(v.tag) << ':' << slotOf(v.tag) << '=' << v.value << '\n';
    }
    return ExitOk;
}

} // namespace kdsp::cli
