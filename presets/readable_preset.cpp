#include "presets/readable_preset.h"

#include "model/parameter_catalogue.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>
#include <toml++/toml.h>

namespace kdsp {

namespace {

constexpr std::string_view SlotsTable = "slots";

constexpr std::string_view Introduction =
    "# kdsp preset in readable form: one table per block, each parameter by its\n"
    "# name with its value as the console shows it and its range in a comment.\n"
    "# A file may name only some parameters; the others keep their values.\n";

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string addressText(Tag tag) {
    return std::to_string(pageOf(tag)) + ':' + std::to_string(slotOf(tag));
}

std::string rangeText(const Parameter& p) {
    std::string text = FormatParameter(p, p.lower) + ".." + FormatParameter(p, p.upper);
    if (!p.rangeNote.empty())
        text += "; " + p.rangeNote;
    return text;
}

bool carries(PresetKind kind, Tag tag) {
    const PresetKindInfo& info = InfoOf(kind);
    return pageOf(tag) >= info.firstPageWritten && pageOf(tag) <= info.lastPageWritten;
}

struct Line {
    std::string key;
    std::string value;
    std::string comment;
};

Line lineOf(const PresetValue& v) {
    const Parameter* p = Parameters().find(v.tag);
    if (p == nullptr)
        return {quoted(addressText(v.tag)), std::to_string(v.value), ""};
    if (v.value < p->lower || v.value > p->upper)
        return {quoted(p->name), std::to_string(v.value),
                "stored number, outside " + rangeText(*p)};
    return {quoted(p->name), quoted(FormatParameter(*p, v.value)), rangeText(*p)};
}

void writeTable(std::ostream& out, std::string_view name, const std::vector<Line>& lines) {
    std::size_t keyWidth = 0, valueWidth = 0;
    for (const Line& line : lines) {
        keyWidth = std::max(keyWidth, line.key.size());
        valueWidth = std::max(valueWidth, line.value.size());
    }
    out << "\n[" << name << "]\n";
    for (const Line& line : lines) {
        out << line.key << std::string(keyWidth - line.key.size(), ' ') << " = " << line.value;
        if (!line.comment.empty())
            out << std::string(valueWidth - line.value.size(), ' ') << " # " << line.comment;
        out << '\n';
    }
}

// Each value with the node it came from, for messages.
using Values = std::map<Tag, std::pair<std::int32_t, const toml::node*>>;

// A refusal naming the line.
struct Refusal {
    std::string text;
};

[[noreturn]] void refuse(const toml::node& node, const std::string& why) {
    throw Refusal{"line " + std::to_string(node.source().begin.line) + ": " + why};
}

std::int32_t storedNumber(const toml::node& node, const std::string& name) {
    const std::int64_t number = *node.value<std::int64_t>();
    if (number < 0 || number > MaxPresetValue)
        refuse(node, name + ": " + std::to_string(number) + " is not a stored number 0.." +
                         std::to_string(MaxPresetValue));
    return static_cast<std::int32_t>(number);
}

std::int32_t parameterValue(const toml::node& node, const Parameter& p) {
    if (node.is_integer())
        return storedNumber(node, p.name);
    if (!node.is_string())
        refuse(node,
               p.name + ": the value is a text such as \"" + FormatParameter(p, p.lower) + "\"");
    const std::string& text = node.as_string()->get();
    const auto index = ParseValueText(p.kind, text);
    if (!index)
        refuse(node,
               p.name + ": '" + text + "' is not a value of this parameter (" + rangeText(p) + ")");
    if (*index < p.lower || *index > p.upper)
        refuse(node, p.name + ": '" + text + "' is outside " + rangeText(p));
    return *index;
}

std::optional<Tag> unnamedSlot(std::string_view key) {
    const auto colon = key.find(':');
    int page = -1, slot = -1;
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto [pageEnd, pageError] = std::from_chars(key.data(), key.data() + colon, page);
    const auto [slotEnd, slotError] =
        std::from_chars(key.data() + colon + 1, key.data() + key.size(), slot);
    if (pageError != std::errc{} || slotError != std::errc{} || pageEnd != key.data() + colon ||
        slotEnd != key.data() + key.size() || page < 0 || page >= PageCount || slot < 0 ||
        slot >= SlotCount[static_cast<std::size_t>(page)])
        return std::nullopt;
    return makeTag(page, slot);
}

void readSlots(const toml::table& table, Values& values) {
    for (const auto& [key, node] : table) {
        const auto tag = unnamedSlot(key.str());
        if (!tag || Parameters().find(*tag) != nullptr)
            refuse(node, std::string(key.str()) +
                             ": the table slots holds PAGE:SLOT of slots without a name");
        if (!node.is_integer())
            refuse(node, std::string(key.str()) + ": the value is a stored number");
        values[*tag] = {storedNumber(node, std::string(key.str())), &node};
    }
}

void readBlock(std::string_view block, const toml::table& table, Values& values) {
    for (const auto& [key, node] : table) {
        const std::string name(key.str());
        const Parameter* p = Parameters().find(name);
        if (p == nullptr)
            refuse(node, name + ": no parameter has this name; see kdsp params");
        if (p->block != block)
            refuse(node, name + ": belongs in the table [" + p->block + "], not [" +
                             std::string(block) + "]");
        values[p->tag] = {parameterValue(node, *p), &node};
    }
}

std::optional<PresetKind> kindNamed(const toml::node& node) {
    if (const auto* text = node.as_string())
        for (PresetKind kind : PresetKinds)
            if (text->get() == ReadableKindName(kind))
                return kind;
    refuse(node, "kind is \"whole setup\" or \"hint equaliser\"");
}

ReadablePreset read(const toml::table& root, std::optional<PresetKind> expected) {
    ReadablePreset preset;
    Values values;
    for (const auto& [key, node] : root) {
        const std::string_view name = key.str();
        if (name == "kind") {
            preset.kind = kindNamed(node);
            if (expected && preset.kind != expected)
                refuse(node, "the file holds a " + std::string(ReadableKindName(*preset.kind)) +
                                 " preset, not a " + std::string(ReadableKindName(*expected)) +
                                 " one");
        } else if (name == "program" || name == "date") {
            continue;
        } else if (const toml::table* table = node.as_table()) {
            if (name == SlotsTable)
                readSlots(*table, values);
            else
                readBlock(name, *table, values);
        } else {
            refuse(node, std::string(name) + ": unknown key; the file holds kind, program, "
                                             "date and one table per block");
        }
    }
    const auto kind = expected ? expected : preset.kind;
    for (const auto& [tag, entry] : values) {
        const auto [value, node] = entry;
        if (kind && !carries(*kind, tag))
            refuse(*node, lineOf({tag, value}).key + ": not part of a " +
                              std::string(ReadableKindName(*kind)) + " preset");
        preset.values.push_back({tag, value});
    }
    return preset;
}

} // namespace

std::string_view ReadableKindName(PresetKind kind) {
    return kind == PresetKind::WholeSetup ? "whole setup" : "hint equaliser";
}

std::vector<PresetValue> PresetFileValues(PresetKind kind, const PageTable& store) {
    const PresetKindInfo& info = InfoOf(kind);
    std::vector<PresetValue> values;
    for (int page = info.firstPageWritten; page <= info.lastPageWritten; ++page)
        for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)]; ++slot)
            values.push_back({makeTag(page, slot), store.value(page, slot)});
    return values;
}

std::string FormatReadablePreset(PresetKind kind, std::span<const PresetValue> values,
                                 const ReadableHeader& header) {
    std::vector<PresetValue> sorted(values.begin(), values.end());
    std::ranges::sort(sorted, {}, &PresetValue::tag);

    // Blocks in the order their first parameter has in the store.
    std::vector<std::string> blocks;
    std::map<std::string, std::vector<Line>, std::less<>> tables;
    for (const PresetValue& v : sorted) {
        const Parameter* p = Parameters().find(v.tag);
        const std::string block = p ? p->block : std::string(SlotsTable);
        if (!tables.contains(block))
            blocks.push_back(block);
        tables[block].push_back(lineOf(v));
    }

    std::ostringstream out;
    out << Introduction << "kind = " << quoted(ReadableKindName(kind)) << '\n'
        << "program = " << quoted(header.program) << '\n';
    if (!header.date.empty())
        out << "date = " << header.date << '\n';
    for (const std::string& block : blocks)
        if (block != SlotsTable)
            writeTable(out, block, tables[block]);
    if (tables.contains(SlotsTable))
        writeTable(out, SlotsTable, tables.find(SlotsTable)->second);
    return out.str();
}

ReadablePresetResult ParseReadablePreset(std::string_view text,
                                         std::optional<PresetKind> expected) {
    try {
        const toml::table root = toml::parse(text);
        return {read(root, expected), ""};
    } catch (const toml::parse_error& error) {
        return {std::nullopt, "line " + std::to_string(error.source().begin.line) + ": " +
                                  std::string(error.description())};
    } catch (const Refusal& refusal) {
        return {std::nullopt, refusal.text};
    }
}

PresetKind KindOfReadablePreset(const ReadablePreset& preset) {
    if (preset.kind)
        return *preset.kind;
    const bool hintOnly =
        !preset.values.empty() && std::ranges::all_of(preset.values, [](const PresetValue& v) {
            return carries(PresetKind::HintEq, v.tag);
        });
    return hintOnly ? PresetKind::HintEq : PresetKind::WholeSetup;
}

} // namespace kdsp
