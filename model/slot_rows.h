#pragma once

#include "model/value_kind.h"

#include <span>
#include <string_view>

namespace kdsp {

// One non-band slot of a page layout: its name below the block, its kind,
// the caption of the row that shows it, and a narrower upper end where the
// window's track bar stops short of the kind's range.
struct SlotRow {
    int slot;
    std::string_view name;
    ValueKind kind;
    const char* chinese;
    const char* english;
    int upper = -1;
};

// The rows of one block's page layout. Several view pages share a table:
// the mix rows of the outputs and of the record output.
extern const std::span<const SlotRow> MusicRows;
extern const std::span<const SlotRow> OutputSelectRows; // kept on the music page
extern const std::span<const SlotRow> MicRows;
extern const std::span<const SlotRow> EchoRows;
extern const std::span<const SlotRow> ReverbRows;
extern const std::span<const SlotRow> MixRows;
extern const std::span<const SlotRow> LimiterRows;
extern const std::span<const SlotRow> OutputCrossoverRows;
extern const std::span<const SlotRow> RecordRows;
// Shifted by 10 per section.
extern const std::span<const SlotRow> DeqDetectorRows;
extern const std::span<const SlotRow> SystemRows;

// The volume page: three groups of the three channels, the group's slots
// starting at 3 per group.
extern const std::span<const SlotRow> VolumeChannels;
struct VolumeGroup {
    std::string_view name; // below "system"
};
inline constexpr VolumeGroup VolumeGroups[] = {
    {"system.volume"},
    {"system.volume.max"},
    {"system.volume.start"},
};

} // namespace kdsp
