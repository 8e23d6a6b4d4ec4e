#pragma once

#include "model/parameter_store.h"
#include "presets/preset_kind.h"
#include "presets/preset_reader.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kdsp {

// The readable form of a preset: a TOML file in which a parameter's dotted
// catalogue name is its key path, so "[music]" with "left.eq.3.gain", a
// dotted key "music.left.eq.3.gain" or nested tables all name the same
// parameter. A value is the text the console shows ("3.4dB", "12dB
// Butterworth") or a number in the parameter's unit (3.4, 1000). Stored
// numbers are written only in the table "raw" (called "slots" by earlier
// versions): slots the catalogue does not name as "PAGE:SLOT" = number and
// parameters holding a number outside their range by name, so the form
// holds everything a preset file does.

// "whole setup" or "hint equaliser", the value of the file's `kind` key.
std::string_view ReadableKindName(PresetKind kind);

// Every slot of the kind's written pages with the store's value, in store
// order: what a preset file of that kind carries.
std::vector<PresetValue> PresetFileValues(PresetKind kind, const PageTable& store);

struct ReadableHeader {
    std::string program; // "kdsp 0.1.0"
    std::string date;    // an RFC 3339 date-time, written as a TOML date-time; "" for none
};

// The TOML text of `values` (any subset of the store, in any order).
std::string FormatReadablePreset(PresetKind kind, std::span<const PresetValue> values,
                                 const ReadableHeader& header);

struct ReadablePreset {
    std::optional<PresetKind> kind;  // from the `kind` key, when the file has one
    std::vector<PresetValue> values; // in store order
    // Parameters given a raw number outside their range, which only an
    // explicit request may send to a box.
    std::vector<Tag> rawOutsideRange;
};

struct ReadablePresetResult {
    std::optional<ReadablePreset> preset; // nothing when the file is refused
    std::string error;                    // "line N: NAME: why" (or "line N: why") when refused
};

// Reads the readable form. The whole file is refused at its first fault:
// input the TOML reader cannot take safely (TomlInputProblem), a TOML
// syntax error, an unknown name, a quoted name under another block's
// table, a value that is not one of the parameter's or lies outside its
// range, a raw number outside 0..65535, or a parameter the file's kind (a
// whole setup when it names none) does not carry. With `expected`, the file must be of that kind
// (or say none) and hold only what that kind carries.
ReadablePresetResult ParseReadablePreset(std::string_view text,
                                         std::optional<PresetKind> expected = std::nullopt);

// The kind a file without a `kind` key stands for: a hint-equaliser preset
// when every value lies on the hint pages, otherwise a whole setup.
PresetKind KindOfReadablePreset(const ReadablePreset& preset);

} // namespace kdsp
