/*
 * Entry point of the kdsp command: Run takes the arguments after the program name, handles the
 * version and help forms itself, and hands the rest to one command function chosen by the first
 * word. Pure commands are called directly; commands that need a box, sound devices or the daemon
 * come through BoxCommands pointers, and a null pointer becomes a usage error. The Parse helpers
 * give every command the same strict rule for numbers: the whole argument must parse, or the call
 * returns false. Errors go through BadUsage, so each usage failure prints one "kdsp: ..." line and
 * returns ExitBadUsage.
 */
#include "cli/cli.h"

#include "kdsp/version.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

namespace kdsp::cli {

namespace {

// Printed verbatim for "kdsp", "kdsp --help", "-h" or "help" with nothing after it. It is separate
// from the per-command texts behind CommandHelp, so a change to a command's options has to be made
// in both places by hand.
constexpr const char* HelpText =
    R"(usage: kdsp COMMAND ARGS...

Commands:
  box [BOX] ACTION              talk to a box. BOX is --tcp HOST:PORT, --serial
                                DEVICE, --usb or --box NAME|ADDRESS; without
                                one, the box of KDSP_BOX or of the config file,
                                else the box a search finds (USB, the serial
                                ports, the configured TCP address). ACTION is
                                info [--json], modes [--json],
                                dump [--names] [--json],
                                get [--raw] [--json] NAME|GLOB|PAGE:SLOT...,
                                set [--raw] [--dry-run] NAME|GLOB|PAGE:SLOT
                                VALUE..., recall system|hint N,
                                store system|hint N NAME (N from 1), backup
                                FILE (.Nddt or .EQdt) or restore FILE (.Nddt,
                                .EQdt or .toml; a readable file may name only
                                some parameters). Names are those of kdsp
                                params; VALUE is a text such as 3.4dB, 1.2kHz
                                or "12dB Butterworth", and a raw number for
                                PAGE:SLOT. Progress on stderr; exit 1 when the
                                box is not reached, with the reason
  devices                       the boxes a search finds, one per line
  fleet HOSTS ACTION [--json]   one action on every box of a venue at once:
                                HOSTS holds one "NAME HOST:PORT" line per box
                                ('#' starts a comment); ACTION is status,
                                backup DIR (writes DIR/NAME.Nddt), restore FILE
                                (.Nddt, .EQdt or .toml), set NAME VALUE... or
                                diff FILE. A progress line on stderr, then a
                                table of box, result and time; a failing box
                                never stops the others. Exit 0 when all are
                                done (or equal), 1 when any differs, 2 when
                                any failed
  diff A B [--json]             the parameters A and B hold with different
                                values, by name with both texts, grouped by
                                block; A and B are each a .Nddt, .EQdt or .toml
                                file or a box (tcp:HOST:PORT, serial:DEVICE,
                                usb or a name from the config file). Exit 0
                                when equal, 1 when different, 2 on an error
  preset dump [--names] FILE    PAGE:SLOT=VALUE of every value a preset file
                                loads; NAME = TEXT with --names
  preset check FILE             "ok", or why the file cannot be loaded (exit 1)
  preset write FILE             write PAGE:SLOT=VALUE lines from stdin, over the
                                start-up values, as a .Nddt or .EQdt file
  preset export FILE [-o OUT.toml] [--date]
                                a .Nddt or .EQdt file in readable form: TOML,
                                one table per block, each parameter by name
                                with its text and range (stdout without -o)
  preset import IN.toml -o OUT  write a readable preset as OUT.Nddt or
                                OUT.EQdt; parameters the file leaves out keep
                                their start-up values. A faulty line refuses
                                the whole file and nothing is written (exit 1)
  measure [--out DEVICE] [--in DEVICE] [--sweep SECONDS] [--average N]
          [--smooth 1/N|psy|none] [--level DBFS] [-o FILE]
                                the frequency response from a sound output to
                                a sound input (a room through its speakers and
                                a microphone) by sine sweeps, as "Hz dB
                                degrees" lines; with -o written to FILE and
                                drawn as a small plot. measure --list-devices
                                lists the devices
  fit ROOM.txt --output EQ [--target flat|house|FILE] [--bands N]
      [--max-boost DB] [-o OUT.toml]
                                fit an equaliser's bands (main.left, center,
                                music.left, ...) to bring a measured room
                                ("Hz dB" lines) to a target, in the box's own
                                steps: NAME = TEXT lines, and with -o a
                                readable preset for box or fleet restore
  serve [ARGS]                  run the daemon kdsp-serve (installed beside
                                kdsp) with ARGS: one owner of the boxes'
                                links, an HTTP and WebSocket API and the phone
                                page; kdsp serve --help lists its options
  params [GLOB] [--json | --markdown]
                                the box's parameters whose names match GLOB
                                ('*' any text, '?' one character): name,
                                address, kind, range, unit and caption
  --help                        this text
  --version                     the version of kdsp

Developer commands:
  value format KIND INDEX       text of a parameter index of value kind KIND
  value parse KIND NUMBER       parameter index of a typed number (not limited)
  frame write PAGE SLOT VALUE   9-byte write frame as hex
  frame read PAGE SLOT VALUE    9-byte read frame as hex
  frame decode [--transport serial|tcp|usb] HEX...
                                decode one received block: PAGE:SLOT=VALUE per
                                stored value, "ack", "status BYTE", or
                                "frame lost" (exit 1)
  response TYPE FREQ Q GAIN     the 463 grid values of one band's response, dB
  fft N                         forward FFT of N lines "re im" read from stdin

COMMAND --help (or kdsp help COMMAND) shows the help of one command.

Bad arguments print one line on stderr and exit with status 2.
)";

// True when any argument, not only the first, is "--help" or "-h". So "kdsp box --tcp h:1 info -h"
// shows the box help, and a value spelled "-h" can never reach a command that has a help text.
bool asksForHelp(Args args) {
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

} // namespace

// Writes "kdsp: " before the message, e.g. "kdsp: missing command; see kdsp --help", always
// returns ExitBadUsage (2), and never throws, so callers can simply return its result.
int BadUsage(Streams io, const std::string& message) {
    io.err << "kdsp: " << message << '\n';
    return ExitBadUsage;
}

// std::from_chars in base 10 takes an optional leading '-' but no '+', no spaces and no hex
// prefix. "12" and "-5" pass, while "12x" fails because end stops before last.
bool ParseInt(const std::string& text, long long& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // Out-of-range text such as "99999999999999999999" gives errc::result_out_of_range and fails.
    // On any failure `value` is left unspecified, so callers must check the result first.
    return ec == std::errc() && end == last && !text.empty();
}

// from_chars for double uses the general format and never the locale, so "3.4" parses the same
// everywhere. It accepts exponents ("1e3"), "inf" and "nan". Text with a unit, such as "3.4dB",
// fails because parsing stops at 'd'.
bool ParseNumber(const std::string& text, double& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // A magnitude beyond double, such as "1e400", yields result_out_of_range and returns false.
    // The empty-text test matters only for readers: from_chars already rejects an empty range.
    return ec == std::errc() && end == last && !text.empty();
}

// Parses as double first, so float gets the same syntax rules as ParseNumber, then range-checks
// before narrowing.
bool ParseFloat(const std::string& text, float& value) {
    double wide = 0.0;
    // Rejects "inf" and "nan", which ParseNumber accepts, and any finite value too large for
    // float. For example, "1e39" parses as a double but exceeds float's maximum of about 3.4e38,
    // so it fails instead of becoming infinity in the cast.
    if (!ParseNumber(text, wide) || !std::isfinite(wide) ||
        std::fabs(wide) > std::numeric_limits<float>::max())
        return false;
    // Values inside the range round to the nearest float, so "1e-50" becomes 0.0f rather than
    // failing.
    value = static_cast<float>(wide);
    return true;
}

// The order of the checks is what gives the rules. The version is answered only as the first word.
// The help forms come next. A command's own help wins over running it, and only after that is a
// command run.
int Run(Args args, Streams io, const BoxCommands& boxes) {
    if (args.empty())
        return BadUsage(io, "missing command; see kdsp --help");
    const std::string& command = args[0];
    const Args rest = args.subspan(1);
    // "--version" is honoured only as the command word, so "kdsp box --version" goes to the box
    // command.
    if (command == "--version") {
        io.out << "kdsp " << VersionText << '\n';
        return ExitOk;
    }
    if (command == "--help" || command == "-h" || command == "help") {
        if (rest.empty()) {
            io.out << HelpText;
            return ExitOk;
        }
        // "kdsp help preset" prints the preset text. "kdsp help serve" finds no entry and is a
        // usage error, because only rest[0] is looked up and the words after it are ignored.
        const char* help = CommandHelp(rest[0]);
        if (!help)
            return BadUsage(io, "no help on '" + rest[0] + "'; see kdsp --help");
        io.out << help;
        return ExitOk;
    }
    // This applies only to commands with a help entry. A command without one, such as serve,
    // passes "--help" through to its own handler, which is how "kdsp serve --help" reaches the
    // daemon's options.
    if (const char* help = CommandHelp(command); help && asksForHelp(rest)) {
        io.out << help;
        return ExitOk;
    }
    if (command == "value")
        return RunValueCommand(rest, io);
    if (command == "frame")
        return RunFrameCommand(rest, io);
    if (command == "response")
        return RunResponseCommand(rest, io);
    if (command == "fft")
        return RunFftCommand(rest, io);
    if (command == "preset")
        return RunPresetCommand(rest, io);
    if (command == "params")
        return RunParamsCommand(rest, io);
    if (command == "fit")
        return RunFitCommand(rest, io);
    // diff gets the fetch pointer as it stands, so a build without box links still runs
    // file-to-file diffs. RunDiffCommand decides what to do with a null fetcher.
    if (command == "diff")
        return RunDiffCommand(rest, io, boxes.fetch);
    // A null pointer means the command is absent from this build, not an error in the arguments.
    // It is still reported as bad usage, with exit 2.
    if (command == "box")
        return boxes.box ? boxes.box(rest, io)
                         : BadUsage(io, "box: this build has no link to a box");
    if (command == "devices")
        return boxes.devices ? boxes.devices(rest, io)
                             : BadUsage(io, "devices: this build has no link to a box");
    if (command == "fleet")
        return boxes.fleet ? boxes.fleet(rest, io)
                           : BadUsage(io, "fleet: this build has no link to a box");
    if (command == "serve")
        return boxes.serve ? boxes.serve(rest, io)
                           : BadUsage(io, "serve: this build has no daemon");
    if (command == "measure")
        return boxes.measure ? boxes.measure(rest, io)
                             : BadUsage(io, "measure: this build has no sound devices");
    // Anything else, including "" or a misspelt "--Help", ends here with exit 2.
    return BadUsage(io, "unknown command '" + command + "'; see kdsp --help");
}

} // namespace kdsp::cli
