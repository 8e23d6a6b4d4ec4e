/*
 * Converts between command-line words and store writes through the parameter catalogue.
 * ResolveTargets turns a word (a PAGE:SLOT, a name or a glob) into slots, ParseTargetValue turns
 * text into a stored integer, and ParseWritePairs chains the two over NAME VALUE pairs.
 * NamedValueLine and SentValueLine render values back for display; SentValueLine also notes when a
 * typed number was rounded to the box's step. Failures return empty results and leave a one-line
 * reason in the caller's error string.
 */
#include "cli/named_values.h"

#include "cli/cli.h"
#include "model/value_scales.h"
#include "model/value_text.h"

#include <algorithm>
#include <cmath>

namespace kdsp::cli {

namespace {

std::string addressText(Tag tag) {
    return std::to_string(pageOf(tag)) + ':' + std::to_string(slotOf(tag));
}

// What a parameter takes, for messages.
std::string accepted(const Parameter& p, bool raw) {
    // With --raw the accepted text is the bare index range, e.g. "0..127 with --raw".
    if (raw)
        return std::to_string(p.lower) + ".." + std::to_string(p.upper) + " with --raw";
    const auto items = ItemsOf(p.kind);
    // Kinds without items, and Ratio and Attack, are described by their range; other kinds list
    // their items.
    if (items.empty() || p.kind == ValueKind::Ratio || p.kind == ValueKind::Attack)
        return RangeText(p);
    std::string list = "one of ";
    // The items are indexed by stored value from lower to upper, with trailing blanks stripped
    // from each item.
    for (int i = p.lower; i <= p.upper; ++i) {
        std::string_view item = items[static_cast<std::size_t>(i)];
        while (item.ends_with(' '))
            item.remove_suffix(1);
        list += (i > p.lower ? ", " : "") + std::string(item);
    }
    return list;
}

} // namespace

std::optional<Tag> ParseAddress(std::string_view text) {
    const auto colon = text.find(':');
    long long page = 0, slot = 0;
    // E.g. "3:12" gives page 3, slot 12, but only if PageTable holds that slot; negative numbers
    // are refused before the cast.
    if (colon == std::string_view::npos || !ParseInt(std::string(text.substr(0, colon)), page) ||
        !ParseInt(std::string(text.substr(colon + 1)), slot) || page < 0 || slot < 0 ||
        !PageTable::contains(static_cast<int>(page), static_cast<int>(slot)))
        return std::nullopt;
    return makeTag(static_cast<int>(page), static_cast<int>(slot));
}

std::vector<Target> ResolveTargets(std::string_view word, std::string& error) {
    std::vector<Target> targets;
    // Any colon makes the word an address; the catalogue lookup may yield nullptr for a slot it
    // does not describe.
    if (word.find(':') != std::string_view::npos) {
        if (const auto tag = ParseAddress(word))
            targets.push_back({*tag, Parameters().find(*tag), true});
        else
            error = "'" + std::string(word) + "' is not a PAGE:SLOT inside the store";
        return targets;
    }
    // A '*' or '?' makes the word a glob, which may select several parameters.
    if (word.find_first_of("*?") != std::string_view::npos) {
        for (const Parameter* p : Parameters().match(word))
            targets.push_back({p->tag, p, false});
        if (targets.empty())
            error = "no parameter matches '" + std::string(word) + "'; see kdsp params";
        return targets;
    }
    if (const Parameter* p = Parameters().find(word))
        targets.push_back({p->tag, p, false});
    else
        error = "no parameter named '" + std::string(word) + "'; see kdsp params";
    return targets;
}

bool ParseWritePairs(std::span<const std::string> words, bool raw, std::vector<StoredValue>& writes,
                     std::string& error, std::vector<std::string>* lines) {
    // Steps two words at a time; the loop stops before a last word that has no partner.
    for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
        // A word that names nothing gives an empty list and sets `error`, which the check after
        // the loop catches, so `error` must be empty on entry.
        for (const Target& target : ResolveTargets(words[i], error)) {
            const auto value = ParseTargetValue(target, words[i + 1], raw, error);
            if (!value)
                return false;
            writes.push_back({target.tag, *value});
            if (lines)
                lines->push_back(SentValueLine(target, *value, words[i + 1], raw));
        }
        if (!error.empty())
            return false;
    }
    return true;
}

std::optional<std::int32_t> ParseTargetValue(const Target& target, std::string_view text, bool raw,
                                             std::string& error) {
    long long number = 0;
    // An address, or a slot the catalogue lacks, takes any 16-bit value unchecked against a
    // parameter.
    if (target.byAddress || target.parameter == nullptr) {
        if (ParseInt(std::string(text), number) && number >= 0 && number <= 65535)
            return static_cast<std::int32_t>(number);
        error =
            addressText(target.tag) + " takes a VALUE 0..65535, not '" + std::string(text) + "'";
        return std::nullopt;
    }
    const Parameter& p = *target.parameter;
    std::optional<int> index;
    // Raw text must be an in-range index. Other text goes through ParseValueText, whose result is
    // range-checked below.
    if (raw) {
        if (ParseInt(std::string(text), number) && number >= p.lower && number <= p.upper)
            index = static_cast<int>(number);
    } else {
        index = ParseValueText(p.kind, text);
    }
    if (index && *index >= p.lower && *index <= p.upper)
        return *index;
    error = p.name + " takes " + accepted(p, raw) + ", not '" + std::string(text) + "'";
    return std::nullopt;
}

std::string SentValueLine(const Target& target, std::int32_t value, std::string_view typed,
                          bool raw) {
    std::string line = NamedValueLine(target.tag, value, raw || target.byAddress);
    const Parameter* p = target.parameter;
    // The rounding note applies only to numeric kinds without items, typed in their own terms.
    if (raw || target.byAddress || p == nullptr || !ItemsOf(p->kind).empty())
        return line;
    const auto wanted = NumberOfText(p->kind, typed);
    const auto sent = NumberOfText(p->kind, FormatParameter(*p, value));
    // The typed number is compared with the sent value formatted and read back, within a relative
    // tolerance of 1e-9. E.g. typed 1.03 with a step of 0.05 is sent as 1.05 and gets the note.
    if (!wanted || !sent || std::abs(*wanted - *sent) <= 1e-9 * std::max(1.0, std::abs(*wanted)))
        return line;
    line += " (rounded from " + std::string(typed) + " to the box's step";
    if (const std::string_view step = StepOf(p->kind); !step.empty())
        line += " of " + std::string(step);
    return line + ")";
}

std::string RangeText(const Parameter& parameter) {
    return FormatParameter(parameter, parameter.lower) + ".." +
           FormatParameter(parameter, parameter.upper);
}

std::string NamedValueLine(Tag tag, std::int32_t value, bool raw) {
    const Parameter* p = Parameters().find(tag);
    if (p == nullptr)
        return addressText(tag) + " = " + std::to_string(value);
    if (raw)
        return p->name + " = " + std::to_string(value);
    // A value outside the range is shown as a number with the range, since it has no text of its
    // own.
    if (value < p->lower || value > p->upper)
        return p->name + " = " + std::to_string(value) + " (outside " + RangeText(*p) + ")";
    return p->name + " = " + FormatParameter(*p, value);
}

} // namespace kdsp::cli
