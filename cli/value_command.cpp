/*
 * Runs the value command. Its first argument picks a sub-command and the rest go on to it: format
 * turns a raw index of a value kind into its display text, and parse turns a decimal number into
 * that kind's raw index.
 */
#include "cli/cli.h"
#include "model/value_scales.h"

#include <cmath>
#include <limits>
#include <ostream>

namespace kdsp::cli {

namespace {

bool ParseKind(const std::string& text, int& kind) {
    long long value = 0;
    // A kind outside 0..HintKindCount-1 is refused before it reaches the scale functions.
    if (!ParseInt(text, value) || value < 0 || value >= HintKindCount)
        return false;
    kind = static_cast<int>(value);
    return true;
}

int FormatCommand(Args args, Streams io) {
    if (args.size() != 2)
        return BadUsage(io, "value format expects KIND INDEX");
    int kind = 0;
    if (!ParseKind(args[0], kind))
        return BadUsage(io, "KIND must be an integer 0..28, not '" + args[0] + "'");
    long long index = 0;
    // The index must fit in int before it is narrowed; larger values are refused, not wrapped.
    if (!ParseInt(args[1], index) || index < std::numeric_limits<int>::min() ||
        index > std::numeric_limits<int>::max())
        return BadUsage(io, "INDEX must be a 32-bit integer, not '" + args[1] + "'");

    // The index passes through LimitValue with a default ValueContext before formatting, so the
    // printed text is that of the limited index, not always of the index given.
    const int limited = LimitValue(kind, static_cast<int>(index), ValueContext{});
    io.out << FormatValue(kind, limited) << '\n';
    return ExitOk;
}

int ParseCommand(Args args, Streams io) {
    if (args.size() != 2)
        return BadUsage(io, "value parse expects KIND NUMBER");
    int kind = 0;
    if (!ParseKind(args[0], kind))
        return BadUsage(io, "KIND must be an integer 0..28, not '" + args[0] + "'");
    double number = 0.0;
    // The isfinite test means infinities and NaN never reach ParseValue, even when ParseNumber
    // accepts their spelling.
    if (!ParseNumber(args[1], number) || !std::isfinite(number))
        return BadUsage(io, "NUMBER must be a finite decimal number, not '" + args[1] + "'");

    io.out << std::to_string(ParseValue(kind, number)) << '\n';
    return ExitOk;
}

} // namespace

int RunValueCommand(Args args, Streams io) {
    if (args.empty())
        return BadUsage(io, "value expects a sub-command: format or parse");
    const std::string& sub = args[0];
    if (sub == "format")
        return FormatCommand(args.subspan(1), io);
    if (sub == "parse")
        return ParseCommand(args.subspan(1), io);
    return BadUsage(io, "unknown value sub-command '" + sub + "'; expected format or parse");
}

} // namespace kdsp::cli
