#pragma once

#include "model/value_kind.h"

#include <span>
#include <string_view>

namespace kdsp {

// The window control that shows a slot, named without the prefix of the view
// page that uses the row: a track bar (stem + "Bar") with its read-out pane
// (stem + "Pane"), or a control named stem alone. An empty stem shows nothing.
struct SlotControl {
    std::string_view stem;
    bool bar = false;
};

constexpr SlotControl Bar(std::string_view stem) {
    return {stem, true};
}
constexpr SlotControl Alone(std::string_view stem) {
    return {stem, false};
}
inline constexpr SlotControl Unshown{};

// One non-band slot of a page layout: its name below the block, its kind,
// the caption of the row that shows it, the control that shows it, and a
// narrower upper end where the window's track bar stops short of the kind's
// range.
struct SlotRow {
    int slot;
    std::string_view name;
    ValueKind kind;
    const char* chinese;
    const char* english;
    SlotControl control;
    int upper = -1;
};

// The rows of one block's page layout. A table shared by several view pages
// (the mix rows of the outputs and of the record output) names its controls
// without the view page's prefix.
extern const std::span<const SlotRow> MusicRows;
extern const std::span<const SlotRow> OutputSelectRows; // kept on the music page
extern const std::span<const SlotRow> MicRows;
extern const std::span<const SlotRow> EchoRows;
extern const std::span<const SlotRow> ReverbRows;
extern const std::span<const SlotRow> MixRows;
extern const std::span<const SlotRow> LimiterRows;
extern const std::span<const SlotRow> OutputCrossoverRows;
extern const std::span<const SlotRow> RecordRows;
// Shifted by 10 per section; the section number follows "Bar" or "Pane".
extern const std::span<const SlotRow> DeqDetectorRows;
extern const std::span<const SlotRow> SystemRows;

// The volume page: three groups of the three channels, the group's slots
// starting at 3 per group. A channel's control is "Sys" + its stem + the
// group's infix, a bar.
extern const std::span<const SlotRow> VolumeChannels;
struct VolumeGroup {
    std::string_view name;  // below "system"
    std::string_view infix; // between the channel's stem and "Bar"
};
inline constexpr VolumeGroup VolumeGroups[] = {
    {"system.volume", "NormalVol"},
    {"system.volume.max", "MaxVol"},
    {"system.volume.start", "StartVol"},
};

} // namespace kdsp
