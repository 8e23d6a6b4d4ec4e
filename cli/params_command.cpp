/*
 * Implements the params command: lists the catalogue parameters matching a glob (default "*") as
 * an aligned table, a Markdown table or JSON. The arguments may hold one glob and either --json or
 * --markdown. Any other word is a usage error, as is a glob that matches nothing.
 */
#include "cli/cli.h"
#include "cli/json_output.h"
#include "cli/named_values.h"
#include "model/parameter_catalogue.h"

#include <algorithm>
#include <array>
#include <ostream>

namespace kdsp::cli {

namespace {

std::string address(const Parameter& p) {
    return std::to_string(pageOf(p.tag)) + ':' + std::to_string(slotOf(p.tag));
}

std::string orDash(std::string_view text) {
    return text.empty() ? "-" : std::string(text);
}

// Aligned columns: name, address, kind, range, unit, caption.
void printTable(std::span<const Parameter* const> parameters, std::ostream& out) {
    // Two passes: the first builds every cell and the widest cell of each column, the second pads
    // each column to that width plus two blanks, leaving the last column unpadded.
    constexpr std::size_t Columns = 6;
    std::vector<std::array<std::string, Columns>> rows;
    std::array<std::size_t, Columns> widths{};
    for (const Parameter* p : parameters) {
        rows.push_back({p->name, address(*p), std::string(KindName(p->kind)), RangeText(*p),
                        orDash(UnitOf(p->kind)), p->caption.english});
        for (std::size_t c = 0; c < Columns; ++c)
            widths[c] = std::max(widths[c], rows.back()[c].size());
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < Columns; ++c) {
            line += row[c];
            if (c + 1 < Columns)
                line += std::string(widths[c] - row[c].size() + 2, ' ');
        }
        out << line << '\n';
    }
}

// Escapes '|' so a value cannot split a Markdown row; an empty cell shows an en dash.
std::string cell(std::string text) {
    std::string escaped;
    for (char c : text) {
        if (c == '|')
            escaped += '\\';
        escaped += c;
    }
    return escaped.empty() ? "–" : escaped;
}

void printMarkdown(std::span<const Parameter* const> parameters, std::ostream& out) {
    out << "| Name | Address | Kind | Range | Step | Unit | Caption | 标题 | Note |\n"
        << "|---|---|---|---|---|---|---|---|---|\n";
    for (const Parameter* p : parameters) {
        out << "| `" << p->name << "` | " << address(*p) << " | " << KindName(p->kind) << " | "
            << cell(RangeText(*p)) << " | " << cell(std::string(StepOf(p->kind))) << " | "
            << cell(std::string(UnitOf(p->kind))) << " | " << cell(p->caption.english) << " | "
            << cell(p->caption.chinese) << " | " << cell(p->rangeNote) << " |\n";
    }
}

} // namespace

int RunParamsCommand(Args args, Streams io) {
    std::string glob = "*";
    bool json = false, markdown = false, globGiven = false;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else if (arg == "--markdown") {
            markdown = true;
        } else if (!arg.starts_with("--") && !globGiven) {
            glob = arg;
            globGiven = true;
        } else {
            return BadUsage(io, "params takes [GLOB] [--json | --markdown], not '" + arg + "'");
        }
    }
    if (json && markdown)
        return BadUsage(io, "params takes --json or --markdown, not both");

    const auto parameters = Parameters().match(glob);
    if (parameters.empty())
        return BadUsage(io, "no parameter matches '" + glob + "'; see kdsp params");
    if (json)
        io.out << ParametersJson(parameters);
    else if (markdown)
        printMarkdown(parameters, io.out);
    else
        printTable(parameters, io.out);
    return ExitOk;
}

} // namespace kdsp::cli
