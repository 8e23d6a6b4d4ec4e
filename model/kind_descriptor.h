#pragma once

#include "model/value_kind.h"

#include <span>
#include <string>
#include <string_view>

namespace kdsp {

// How a typed number, already in the kind's unit, becomes an index.
enum class TypedForm {
    Index,     // the nearest index to toIndex(number), halves to even
    Scale,     // as ParseValue does
    Frequency, // the nearest entry of the frequency table
    Q,         // as ParseValue does, for positive numbers only
    Nothing,   // no number names a value
};

// Everything a value kind decides, in one row: its name, range and step, the
// unit and text of its values, and how numbers and typed texts become
// indices. A kind without a row of its own is None.
struct KindDescriptor {
    ValueKind kind = ValueKind::None;
    std::string_view name{};
    bool ranged = false;
    int lower = 0;
    int upper = 0;
    bool steps = false;                        // the wheel, the arrows and spin buttons step it
    std::string_view unit{};                   // carried by texts and typed numbers
    std::string_view stepText{};               // what one step moves, for listings
    std::span<const std::string_view> items{}; // the texts of a list kind
    // The text of an index without the unit; nullptr for list kinds, whose
    // text is the item's.
    std::string (*format)(int index) = nullptr;
    // ParseValue; nullptr truncates the number.
    int (*parse)(double number) = nullptr;
    TypedForm typed = TypedForm::Index;
    // For TypedForm::Index; nullptr takes the number as it is.
    double (*toIndex)(double number) = nullptr;
};

const KindDescriptor& DescriptorOf(ValueKind kind);

} // namespace kdsp
