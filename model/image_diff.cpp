/*
 * Compares two parameter images page by page and slot by slot, emitting a write with the target
 * value for each slot that differs. The scope picks the last page scanned, and Edits adds the two
 * system switch slots at the end.
 */
#include "model/image_diff.h"

namespace kdsp {

namespace {

// The system page's slots a user sets: independent left and right, key lock.
constexpr int SystemSwitchSlots[] = {3, 4};

int lastPageOf(ImageScope scope) {
    // Tuning stops one page before BandPageCount; Edits and Settings both run through PageVolume
    // and differ only in the switches added afterwards.
    return scope == ImageScope::Tuning ? BandPageCount - 1 : PageVolume;
}

void addIfDiffering(std::vector<ParameterWrite>& writes, const PageTable& from, const PageTable& to,
                    int page, int slot) {
    if (from.value(page, slot) != to.value(page, slot))
        writes.push_back({makeTag(page, slot), to.value(page, slot)});
}

} // namespace

std::vector<ParameterWrite> DifferingWrites(const PageTable& from, const PageTable& to,
                                            ImageScope scope) {
    std::vector<ParameterWrite> writes;
    for (int page = 0; page <= lastPageOf(scope); ++page) {
        for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)]; ++slot)
            addIfDiffering(writes, from, to, page, slot);
    }
    if (scope == ImageScope::Edits) {
        for (int slot : SystemSwitchSlots)
            addIfDiffering(writes, from, to, PageSystem, slot);
    }
    return writes;
}

} // namespace kdsp
