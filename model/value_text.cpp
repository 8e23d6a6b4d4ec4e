/*
 * Turns typed text into value indices for each value kind. Text is normalised (lower case, no
 * blanks). List kinds are matched against their items. Other kinds have their unit, or a "k"/"khz"
 * suffix for frequencies, stripped, and the rest is read as a finite number. That number goes to a
 * step of the scale by the descriptor's typed form: a log-octave position for frequencies,
 * ParseValue for Q and scale kinds, or rounding halves to even for index kinds. Nothing is
 * limited.
 */
#include "model/value_text.h"

#include "model/kind_descriptor.h"
#include "model/value_scales.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace kdsp {

namespace {

// Lower case without blanks, so "12dB Butterworth" and "12db butterworth"
// name the same item.
std::string normalised(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t')
            continue;
        // Only ASCII A–Z are lowered; other bytes, including UTF-8 sequences, pass through
        // unchanged.
        out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

std::optional<double> number(std::string_view text) {
    // std::from_chars rejects a leading '+', so it is dropped here; a lone "+" becomes empty and
    // fails below.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "3.4x" fails rather than reading 3.4; infinities and NaN
    // are refused too.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool removeSuffix(std::string& text, std::string_view suffix) {
    // An empty suffix counts as no match, so unitless kinds strip nothing.
    if (suffix.empty() || !text.ends_with(suffix))
        return false;
    text.resize(text.size() - suffix.size());
    return true;
}

// The number of a text, without the kind's unit; "k" multiplies by 1000
// for frequencies.
std::optional<double> numberWithUnit(ValueKind kind, std::string_view text) {
    std::string t = normalised(text);
    double scale = 1.0;
    if (kind == ValueKind::Frequency || kind == ValueKind::CrossoverFrequency) {
        // "khz" must be tried before "hz": stripping "hz" from "1.2khz" would leave "1.2k", which
        // is no number. So "1.2kHz" becomes "1.2" times 1000 = 1200.
        if (removeSuffix(t, "khz") || removeSuffix(t, "k"))
            scale = 1000.0;
        else
            removeSuffix(t, "hz");
    } else {
        removeSuffix(t, normalised(UnitOf(kind)));
    }
    const auto value = number(t);
    if (!value)
        return std::nullopt;
    return *value * scale;
}

// Nearest integer, halves to even, whatever the rounding mode; saturated
// well inside the int range.
int nearestIndex(double value) {
    double rounded = std::round(value);
    // Exact halves go to the even neighbour: 2.5 gives 2·round(1.25) = 2, 3.5 gives 2·round(1.75)
    // = 4, -2.5 gives -2.
    if (std::abs(value - std::trunc(value)) == 0.5)
        rounded = 2.0 * std::round(value / 2.0);
    // Clamping before the cast keeps huge numbers from overflowing int.
    return static_cast<int>(std::clamp(rounded, -1e9, 1e9));
}

std::optional<int> parseItem(ValueKind kind, std::string_view text) {
    const std::string wanted = normalised(text);
    const auto items = ItemsOf(kind);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string item = normalised(items[i]);
        if (wanted == item || wanted == item + normalised(UnitOf(kind)))
            return static_cast<int>(i);
    }
    if (kind == ValueKind::BandType && wanted == "bypass")
        return 0;
    // Numeric tables also take a number written another way ("4" = "4.0").
    if (kind == ValueKind::Ratio || kind == ValueKind::Attack || kind == ValueKind::AuxGainStep) {
        const auto value = numberWithUnit(kind, text);
        // number(items[i]) is empty for non-numeric items, and an empty optional never equals a
        // value, so only numeric items can match.
        for (std::size_t i = 0; value && i < items.size(); ++i) {
            if (number(items[i]) == *value)
                return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<int> frequencyIndex(double hz) {
    // Zero and negative frequencies have no logarithm and give -1, below the scale.
    if (!(hz > 0.0))
        return -1;
    // Half a step past either end of the scale is outside it.
    const double continuous = 204.0 + 36.0 * std::log2(hz / 1000.0);
    // 1000 Hz sits at 204 and each octave adds 36, so 2000 Hz is 240; beyond half a step past
    // either end, -1 or 361 is returned instead of the nearest entry.
    if (continuous < -0.5)
        return -1;
    if (continuous > 360.5)
        return 361;
    return ParseValue(ValueKind::Frequency, hz);
}

} // namespace

std::string_view UnitOf(ValueKind kind) {
    return DescriptorOf(kind).unit;
}

std::string_view StepOf(ValueKind kind) {
    return DescriptorOf(kind).stepText;
}

std::optional<double> NumberOfText(ValueKind kind, std::string_view text) {
    return numberWithUnit(kind, text);
}

std::optional<int> ParseValueText(ValueKind kind, std::string_view text) {
    // List kinds are parsed only as items, with the numeric fallback in parseItem, so a plain
    // number is never taken as their index.
    if (!ItemsOf(kind).empty())
        return parseItem(kind, text);
    const auto value = numberWithUnit(kind, text);
    if (!value)
        return std::nullopt;
    const double x = *value;
    const KindDescriptor& d = DescriptorOf(kind);
    switch (d.typed) {
    case TypedForm::Frequency:
        return frequencyIndex(x);
    case TypedForm::Q:
        // A Q must be positive; zero or less gives -1.
        return x > 0.0 ? ParseValue(kind, x) : -1;
    case TypedForm::Scale:
        return ParseValue(kind, x);
    case TypedForm::Nothing:
        return std::nullopt;
    case TypedForm::Index:
        break;
    }
    // Index kinds round halves to even, after the descriptor's toIndex conversion when it has one.
    return nearestIndex(d.toIndex != nullptr ? d.toIndex(x) : x);
}

} // namespace kdsp
