#pragma once

#include "model/bilingual.h"
#include "model/page_catalogue.h"
#include "model/value_kind.h"
#include "model/value_scales.h"
#include "model/value_text.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kdsp {

// One store slot the box uses.
struct Parameter {
    std::string name; // dotted, lower case, stable: scripts and files rely on it
    Tag tag = 0;      // the store address
    ValueKind kind = ValueKind::None;
    int lower = 0; // every value shown or sent lies in lower..upper
    int upper = 0;
    ValueContext context; // what LimitValue needs for this slot
    // Where the range depends on more than the slot ("" when it does not).
    std::string rangeNote;
    Bilingual caption;
    Tag viewTag = 0; // the address it is shown at: the view page's slot

    // What the parameter belongs to; empty or 0 where it does not apply.
    std::string block;   // "music", "mic1", "main", "system", ...
    std::string channel; // "left", "right"
    std::string mode;    // "sing", "disco"
    int band = 0;        // equaliser band from 1
};

// Every parameter of the box, built by rule from the page layouts: band
// rows, the output pages by mode and channel, the system and volume pages
// and the command slots a user sets. Entries are in store order.
class ParameterCatalogue {
public:
    ParameterCatalogue();

    std::span<const Parameter> all() const { return entries_; }
    // nullptr when no parameter has this name or address.
    const Parameter* find(std::string_view name) const;
    const Parameter* find(Tag tag) const;
    // The parameters whose names match a glob ('*' any run of characters,
    // dots included; '?' one character), in store order.
    std::vector<const Parameter*> match(std::string_view glob) const;

private:
    std::vector<Parameter> entries_;
    std::map<std::string, std::size_t, std::less<>> byName_;
    std::map<Tag, std::size_t> byTag_;
};

// The catalogue is constant; one shared instance.
const ParameterCatalogue& Parameters();

bool GlobMatches(std::string_view glob, std::string_view name);

// The text of the parameter's value, limited to its range first.
std::string FormatParameter(const Parameter& parameter, int value);

} // namespace kdsp
