/*
 * Converts preset values to and from TOML text that names each parameter. FormatReadablePreset
 * puts each value in a table named after the first part of its name. Values with no parameter, or
 * outside their parameter's range, go as stored numbers in a raw table. ParseReadablePreset parses
 * with the TOML library, then read walks the tables. Reader turns each leaf into a tag and a
 * checked value in a map keyed by tag. Any problem throws Refusal, which only ParseReadablePreset
 * catches, and the values are then checked against the kind's written pages.
 */
#include "presets/readable_preset.h"

#include "model/parameter_catalogue.h"
#include "presets/toml_guard.h"
#include "presets/toml_library.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

namespace kdsp {

namespace {

constexpr std::string_view SlotsTable = "slots";

constexpr std::string_view Introduction =
    "# kdsp preset in readable form: each parameter by its name (the table and\n"
    "# the key spell it), with its value as the console shows it and its range\n"
    "# in a comment. A value is a text with its unit or a number in the unit.\n"
    "# A file may name only some parameters; the others keep their values.\n";

// Escapes only the quote and the backslash: a"b becomes "a\"b".
std::string tomlQuoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// Page 3, slot 12 gives "3:12", the form unnamedSlot reads back.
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

// The table raw numbers sit in; "slots" is its name in files of earlier
// versions.
constexpr std::string_view RawTable = "raw";

bool isRawTable(std::string_view name) {
    return name == RawTable || name == SlotsTable;
}

struct Line {
    std::string key;
    std::string value;
    std::string comment;
};

// The first part of a name: the table its other parts go under, so that
// the table and the key together spell the name as a TOML key path.
std::string_view tableOf(std::string_view name) {
    return name.substr(0, name.find('.'));
}

// A named value within its range: its key under its table and its text.
Line lineOf(const PresetValue& v) {
    // FormatReadablePreset sends here only values isRaw rejected, and each of those has a
    // parameter. For "eq.band1.gain" the key is "band1.gain", a dotted key under [eq]. A name
    // without a dot keeps its whole name, since npos + 1 wraps to 0.
    const Parameter& p = *Parameters().find(v.tag);
    return {p.name.substr(p.name.find('.') + 1), tomlQuoted(FormatParameter(p, v.value)),
            rangeText(p)};
}

Line rawLineOf(const PresetValue& v) {
    const Parameter* p = Parameters().find(v.tag);
    // With no parameter the key is the quoted address, such as "3:12". Otherwise it is the quoted
    // full name, with the range it lies outside as the comment.
    if (p == nullptr)
        return {tomlQuoted(addressText(v.tag)), std::to_string(v.value), ""};
    return {tomlQuoted(p->name), std::to_string(v.value), "outside " + rangeText(*p)};
}

bool isRaw(const PresetValue& v) {
    const Parameter* p = Parameters().find(v.tag);
    return p == nullptr || v.value < p->lower || v.value > p->upper;
}

void writeTable(std::ostream& out, std::string_view name, const std::vector<Line>& lines) {
    // Keys are padded to the longest key and comments to the longest value. With keys "a" and
    // "bcd", the line of "a" gets two spaces before " = ".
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

// Throwing lets any depth of the recursive walk stop the whole parse at once.
[[noreturn]] void refuse(const toml::node& node, const std::string& why) {
    throw Refusal{"line " + std::to_string(node.source().begin.line) + ": " + why};
}

std::string joined(const std::vector<std::string>& path, std::size_t count) {
    std::string name;
    for (std::size_t i = 0; i < count; ++i)
        name += (i ? "." : "") + path[i];
    return name;
}

// The parameter a key path names. The path spells the name, whichever TOML
// form wrote it (tables, dotted or quoted keys); a quoted full name may
// also sit under its first parts or under its block's table, as files of
// earlier versions have it.
const Parameter& parameterAt(const std::vector<std::string>& path, const toml::node& node) {
    // [eq] band1.gain = ... arrives as path ["eq", "band1", "gain"] and is found here directly.
    const std::string name = joined(path, path.size());
    if (const Parameter* p = Parameters().find(name))
        return *p;
    const std::string& last = path.back();
    const std::string table = joined(path, path.size() - 1);
    // Under [eq], a quoted key "eq.band1.gain" gives the path ["eq", "eq.band1.gain"]. The joined
    // name fails and the last part is found. It is accepted when it starts with "eq." or when its
    // parameter's block is "eq".
    const bool quotedName = path.size() > 1 && last.find('.') != std::string::npos;
    const Parameter* p = quotedName ? Parameters().find(last) : nullptr;
    if (p == nullptr)
        refuse(node, (quotedName ? last : name) + ": no parameter has this name; see kdsp params");
    if (!last.starts_with(table + ".") && table != p->block)
        refuse(node, last + ": belongs in the table [" + std::string(tableOf(last)) + "], not [" +
                         table + "]");
    return *p;
}

std::int32_t storedNumber(const toml::node& node, const std::string& name) {
    // Raw values must be TOML integers: 5.0 or "5" is refused even when the number is in range.
    if (!node.is_integer())
        refuse(node,
               name + ": a raw value is a stored number 0.." + std::to_string(MaxPresetValue));
    const std::int64_t number = *node.value<std::int64_t>();
    if (number < 0 || number > MaxPresetValue)
        refuse(node, name + ": " + std::to_string(number) + " is not a stored number 0.." +
                         std::to_string(MaxPresetValue));
    return static_cast<std::int32_t>(number);
}

// A number in the parameter's unit, as its text would say it.
std::optional<std::string> numberText(const toml::node& node) {
    // value_exact does not convert between integer and float, so each is tried on its own. 1.5
    // becomes "1.5", the shortest text that reads back as the same double.
    if (const auto integer = node.value_exact<std::int64_t>())
        return std::to_string(*integer);
    if (const auto real = node.value_exact<double>()) {
        char text[64];
        const auto [end, error] = std::to_chars(text, text + sizeof text, *real);
        if (error == std::errc{})
            return std::string(text, end);
    }
    return std::nullopt;
}

std::int32_t parameterValue(const toml::node& node, const Parameter& p) {
    std::optional<std::string> text = numberText(node);
    // A string is taken as written, unit included, and left to ParseValueText.
    if (!text && node.is_string())
        text = node.as_string()->get();
    if (!text)
        refuse(node, p.name + ": the value is a text such as \"" + FormatParameter(p, p.lower) +
                         "\" or a number in the parameter's unit");
    const auto index = ParseValueText(p.kind, *text);
    if (!index)
        refuse(node, p.name + ": '" + *text + "' is not a value of this parameter (" +
                         rangeText(p) + ")");
    // A text can parse and still lie outside this parameter's range. Such a value is refused here,
    // not clamped.
    if (*index < p.lower || *index > p.upper)
        refuse(node, p.name + ": '" + *text + "' is outside " + rangeText(p));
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
    // Both numbers must fill their part exactly and name an existing slot. "3:12" passes when page
    // 3 has more than 12 slots, while "3:x", "3:12 " and "-1:0" fail.
    if (pageError != std::errc{} || slotError != std::errc{} || pageEnd != key.data() + colon ||
        slotEnd != key.data() + key.size() || page < 0 || page >= PageCount || slot < 0 ||
        slot >= SlotCount[static_cast<std::size_t>(page)])
        return std::nullopt;
    return makeTag(page, slot);
}

// Calls `leaf(path, node)` for every value under `table`, in key order.
template <typename Leaf>
void forEachLeaf(const toml::table& table, std::vector<std::string>& path, Leaf&& leaf) {
    for (const auto& [key, node] : table) {
        // The path grows and shrinks with the recursion, so at each leaf it holds every key from
        // where the walk started. Arrays and other non-tables count as leaves.
        path.emplace_back(key.str());
        if (const toml::table* inner = node.as_table())
            forEachLeaf(*inner, path, leaf);
        else
            leaf(path, node);
        path.pop_back();
    }
}

class Reader {
public:
    Reader(ReadablePreset& preset, Values& values) : preset_(preset), values_(values) {}

    void raw(const std::vector<std::string>& path, const toml::node& node) {
        const std::string key = joined(path, path.size());
        std::optional<Tag> tag;
        // A full name that is a parameter wins. Only a single key directly under the raw table may
        // be a PAGE:SLOT address.
        const Parameter* p = Parameters().find(key);
        if (p != nullptr)
            tag = p->tag;
        else if (path.size() == 1)
            tag = unnamedSlot(key);
        if (!tag)
            refuse(node, key + ": the table " + std::string(RawTable) +
                             " holds parameter names or PAGE:SLOT addresses");
        const std::int32_t value = storedNumber(node, key);
        // A named value outside its range is still stored, and its tag is recorded in
        // rawOutsideRange.
        if (p != nullptr && (value < p->lower || value > p->upper))
            preset_.rawOutsideRange.push_back(*tag);
        // Values are keyed by tag, so a parameter set twice, by name or raw, keeps the value read
        // last.
        values_[*tag] = {value, &node};
    }

    void named(const std::vector<std::string>& path, const toml::node& node) {
        const Parameter& p = parameterAt(path, node);
        values_[p.tag] = {parameterValue(node, p), &node};
    }

private:
    ReadablePreset& preset_;
    Values& values_;
};

std::optional<PresetKind> kindNamed(const toml::node& node) {
    if (const auto* text = node.as_string())
        for (PresetKind kind : PresetKinds)
            if (text->get() == ReadableKindName(kind))
                return kind;
    // Reached for a non-string or an unknown kind name. refuse throws, so no value is returned.
    refuse(node, "kind is \"whole setup\" or \"hint equaliser\"");
}

ReadablePreset read(const toml::table& root, std::optional<PresetKind> expected) {
    ReadablePreset preset;
    Values values;
    Reader reader(preset, values);
    std::vector<std::string> path;
    for (const auto& [key, node] : root) {
        const std::string name(key.str());
        path.assign(1, name);
        if (name == "kind") {
            preset.kind = kindNamed(node);
            // A kind other than the expected one is refused at once, before any value is checked
            // against it.
            if (expected && preset.kind != expected)
                refuse(node, "the file holds a " + std::string(ReadableKindName(*preset.kind)) +
                                 " preset, not a " + std::string(ReadableKindName(*expected)) +
                                 " one");
        } else if (name == "program" || name == "date") {
            continue;
        } else if (const toml::table* table = node.as_table(); table && isRawTable(name)) {
            // Raw keys are read relative to the raw table, so its name is dropped from the path.
            // Named tables keep theirs, since it is the first part of each name.
            path.clear();
            forEachLeaf(*table, path,
                        [&](const auto& at, const toml::node& leaf) { reader.raw(at, leaf); });
        } else if (table) {
            forEachLeaf(*table, path,
                        [&](const auto& at, const toml::node& leaf) { reader.named(at, leaf); });
        } else {
            // A top-level leaf other than kind, program or date is read as a whole parameter name.
            reader.named(path, node);
        }
    }
    // A file that names no kind still holds only what a preset can carry.
    const PresetKind kind = expected.value_or(preset.kind.value_or(PresetKind::WholeSetup));
    for (const auto& [tag, entry] : values) {
        const auto [value, node] = entry;
        if (!carries(kind, tag)) {
            const Parameter* p = Parameters().find(tag);
            refuse(*node, (p ? p->name : addressText(tag)) + ": not part of a " +
                              std::string(ReadableKindName(kind)) + " preset");
        }
        // Map order makes the values come out sorted by tag.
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
    // Covers every slot of every written page, in page then slot order: pages 0..26 for whole
    // setup, 22..24 for hint equaliser.
    for (int page = info.firstPageWritten; page <= info.lastPageWritten; ++page)
        for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)]; ++slot)
            values.push_back({makeTag(page, slot), store.value(page, slot)});
    return values;
}

std::string FormatReadablePreset(PresetKind kind, std::span<const PresetValue> values,
                                 const ReadableHeader& header) {
    std::vector<PresetValue> sorted(values.begin(), values.end());
    // Sorting by tag fixes both the order of the tables and the order of the lines within each,
    // whatever order the caller passes.
    std::ranges::sort(sorted, {}, &PresetValue::tag);

    // Tables in the order their first parameter has in the store.
    std::vector<std::string> tables;
    std::map<std::string, std::vector<Line>, std::less<>> lines;
    std::vector<Line> raw;
    for (const PresetValue& v : sorted) {
        if (isRaw(v)) {
            raw.push_back(rawLineOf(v));
            continue;
        }
        const std::string table(tableOf(Parameters().find(v.tag)->name));
        if (!lines.contains(table))
            tables.push_back(table);
        lines[table].push_back(lineOf(v));
    }

    std::ostringstream out;
    out << Introduction << "kind = " << tomlQuoted(ReadableKindName(kind)) << '\n'
        << "program = " << tomlQuoted(header.program) << '\n';
    if (!header.date.empty())
        out << "date = " << header.date << '\n';
    for (const std::string& table : tables)
        writeTable(out, table, lines[table]);
    // The raw table always comes last, after every named table.
    if (!raw.empty())
        writeTable(out, RawTable, raw);
    return out.str();
}

ReadablePresetResult ParseReadablePreset(std::string_view text,
                                         std::optional<PresetKind> expected) {
    // This check runs before the library sees the text, and its problem is returned as the
    // message.
    if (auto problem = TomlInputProblem(text))
        return {std::nullopt, *problem};
    try {
        const toml::table root = toml::parse(text);
        return {read(root, expected), ""};
    } catch (const toml::parse_error& error) {
        // A syntax error becomes "line N: description", the same form a Refusal has.
        return {std::nullopt, "line " + std::to_string(error.source().begin.line) + ": " +
                                  std::string(error.description())};
    } catch (const TomlLibraryFault& fault) {
        return {std::nullopt, fault.what()};
    } catch (const Refusal& refusal) {
        return {std::nullopt, refusal.text};
    }
}

PresetKind KindOfReadablePreset(const ReadablePreset& preset) {
    if (preset.kind)
        return *preset.kind;
    // Without a kind, a file counts as hint equaliser only when it has values and all of them lie
    // on pages 22..24. An empty file counts as whole setup.
    const bool hintOnly =
        !preset.values.empty() && std::ranges::all_of(preset.values, [](const PresetValue& v) {
            return carries(PresetKind::HintEq, v.tag);
        });
    return hintOnly ? PresetKind::HintEq : PresetKind::WholeSetup;
}

} // namespace kdsp
