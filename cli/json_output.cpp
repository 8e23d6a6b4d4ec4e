/*
 * Builds JSON text for the command's results by assembling toml++ arrays and tables and printing
 * them with the library's JSON formatter, which does all quoting and escaping. Each public
 * function turns one kind of result into rows or a table and passes it through json(). Values
 * taken from the catalogue add names and display texts only where the catalogue knows the tag.
 */
#include "cli/json_output.h"

#include "model/value_text.h"
#include "presets/toml_library.h"

#include <sstream>

namespace kdsp::cli {

namespace {

// A newline follows each document, so it ends a line on the terminal.
std::string json(const toml::node& node) {
    std::ostringstream out;
    out << toml::json_formatter(node) << '\n';
    return out.str();
}

toml::array strings(std::span<const std::string> texts) {
    toml::array array;
    for (const std::string& text : texts)
        array.push_back(text);
    return array;
}

// Page and slot are split out of the tag, and lower_text and upper_text are the parameter's own
// limits formatted as its display text.
toml::table describe(const Parameter& p) {
    toml::array items;
    for (std::string_view item : ItemsOf(p.kind))
        items.push_back(std::string(item));
    return toml::table{
        {"name", p.name},
        {"page", pageOf(p.tag)},
        {"slot", slotOf(p.tag)},
        {"kind", std::string(KindName(p.kind))},
        {"lower", p.lower},
        {"upper", p.upper},
        {"lower_text", FormatParameter(p, p.lower)},
        {"upper_text", FormatParameter(p, p.upper)},
        {"unit", std::string(UnitOf(p.kind))},
        {"step", std::string(StepOf(p.kind))},
        {"items", std::move(items)},
        {"range_note", p.rangeNote},
        {"caption_en", p.caption.english},
        {"caption_zh", p.caption.chinese},
        {"block", p.block},
        {"channel", p.channel},
        {"mode", p.mode},
        {"band", p.band},
    };
}

} // namespace

std::string ParametersJson(std::span<const Parameter* const> parameters) {
    toml::array array;
    for (const Parameter* p : parameters)
        array.push_back(describe(*p));
    return json(array);
}

std::string ValuesJson(std::span<const StoredValue> values) {
    toml::array array;
    for (const StoredValue& v : values) {
        toml::table row{{"page", pageOf(v.tag)}, {"slot", slotOf(v.tag)}, {"value", v.value}};
        // The name is added whenever the catalogue knows the tag, and the text only for a value
        // inside lower..upper; e.g. 120 for a range of 0..100 gets a name but no text.
        if (const Parameter* p = Parameters().find(v.tag)) {
            row.insert("name", p->name);
            if (v.value >= p->lower && v.value <= p->upper)
                row.insert("text", FormatParameter(*p, v.value));
        }
        array.push_back(std::move(row));
    }
    return json(array);
}

std::string ModesJson(const ModeLists& modes) {
    toml::table table{
        {"system_mode", modes.systemMode},
        {"hint_mode", modes.hintMode},
        {"system_modes", strings(modes.systemNames)},
        {"hint_modes", strings(modes.hintNames)},
    };
    // device_id is written only when present, so the key is absent rather than null.
    if (modes.deviceId)
        table.insert("device_id", *modes.deviceId);
    return json(table);
}

std::string DifferencesJson(std::string_view a, std::string_view b,
                            std::span<const PresetDifference> differences) {
    toml::array rows;
    for (const PresetDifference& d : differences)
        rows.push_back(toml::table{
            {"block", d.block},
            {"name", d.name},
            {"page", pageOf(d.tag)},
            {"slot", slotOf(d.tag)},
            {"a", d.a},
            {"b", d.b},
            {"a_text", d.aText},
            {"b_text", d.bText},
        });
    // "equal" is true exactly when the list of differences is empty.
    return json(toml::table{
        {"a", std::string(a)},
        {"b", std::string(b)},
        {"equal", differences.empty()},
        {"differences", std::move(rows)},
    });
}

// One object per row, in the order given.
std::string FleetJson(std::span<const FleetRow> rows) {
    toml::array array;
    for (const FleetRow& row : rows)
        array.push_back(toml::table{
            {"box", row.box},
            {"status", row.status},
            {"result", row.result},
            {"seconds", row.seconds},
        });
    return json(array);
}

} // namespace kdsp::cli
