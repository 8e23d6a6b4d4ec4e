/*
 * Compares two lists of preset values slot by slot and reports each slot both hold with different
 * values, labelled and formatted through the parameter catalogue. Each side is first folded into a
 * map by tag. The left map is walked in tag order, and the results are then regrouped by block
 * with a stable sort that keeps tag order inside a block.
 */
#include "presets/preset_diff.h"

#include "model/parameter_catalogue.h"

#include <algorithm>
#include <map>

namespace kdsp {

namespace {

std::map<Tag, std::int32_t> byTag(std::span<const PresetValue> values) {
    std::map<Tag, std::int32_t> map;
    for (const PresetValue& v : values)
        map[v.tag] = v.value;
    return map;
}

std::string textOf(const Parameter* p, std::int32_t value) {
    if (p == nullptr || value < p->lower || value > p->upper)
        return std::to_string(value);
    return FormatParameter(*p, value);
}

} // namespace

std::vector<PresetDifference> ComparePresets(std::span<const PresetValue> a,
                                             std::span<const PresetValue> b) {
    const auto left = byTag(a);
    const auto right = byTag(b);
    std::vector<PresetDifference> differences;
    for (const auto& [tag, value] : left) {
        const auto other = right.find(tag);
        if (other == right.end() || other->second == value)
            continue;
        const Parameter* p = Parameters().find(tag);
        // An equaliser reset is an action: its slot keeps the last one sent,
        // which says nothing about the settings.
        if (p != nullptr && p->kind == ValueKind::EqReset)
            continue;
        differences.push_back(
            {tag, value, other->second, p ? p->block : "slots",
             p ? p->name : std::to_string(pageOf(tag)) + ':' + std::to_string(slotOf(tag)),
             textOf(p, value), textOf(p, other->second)});
    }
    // Grouped by block, blocks in the order they first appear, unnamed
    // slots last.
    std::map<std::string, std::size_t, std::less<>> rank;
    for (const PresetDifference& d : differences)
        rank.try_emplace(d.block, d.block == "slots" ? differences.size() : rank.size());
    std::ranges::stable_sort(differences, {},
                             [&](const PresetDifference& d) { return rank.find(d.block)->second; });
    return differences;
}

} // namespace kdsp
