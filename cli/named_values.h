#pragma once

#include "model/parameter_catalogue.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kdsp::cli {

// One stored value by store address.
struct StoredValue {
    Tag tag = 0;
    std::int32_t value = 0;
};

// A store slot a command addresses, by name or by PAGE:SLOT.
struct Target {
    Tag tag = 0;
    const Parameter* parameter = nullptr; // nullptr for a slot the catalogue lacks
    bool byAddress = false;
};

// "PAGE:SLOT" inside the store.
std::optional<Tag> ParseAddress(std::string_view text);

// The slots a word names: a PAGE:SLOT, a parameter name, or a glob of names
// ('*', '?'). Nothing, with a one-line reason in `error`, when it names none.
std::vector<Target> ResolveTargets(std::string_view word, std::string& error);

// The value a text gives a target: for a parameter, a text in its own terms
// (or its index with `raw`), refused outside its range; for an address, an
// integer 0..65535. Nothing, with a one-line reason naming the valid range
// in `error`, when the text gives no valid value.
std::optional<std::int32_t> ParseTargetValue(const Target& target, std::string_view text, bool raw,
                                             std::string& error);

// NAME VALUE pairs (a name may be a glob) as writes, appended to `writes`
// in the order given, and with `lines` the SentValueLine of each. False,
// with a one-line reason in `error`, at the first pair that names nothing or
// gives no valid value.
bool ParseWritePairs(std::span<const std::string> words, bool raw, std::vector<StoredValue>& writes,
                     std::string& error, std::vector<std::string>* lines = nullptr);

// The NamedValueLine of a value written from the text `typed`, saying so
// when the typed number fell between the box's steps and went to the
// nearest one.
std::string SentValueLine(const Target& target, std::int32_t value, std::string_view typed,
                          bool raw);

// "LOW..HIGH" of a parameter in its own texts.
std::string RangeText(const Parameter& parameter);

// "NAME = TEXT" ("NAME = INDEX" with `raw`) for a slot the catalogue knows,
// "PAGE:SLOT = VALUE" for any other. A value outside the parameter's range
// is shown as it is, with the range.
std::string NamedValueLine(Tag tag, std::int32_t value, bool raw = false);

} // namespace kdsp::cli
