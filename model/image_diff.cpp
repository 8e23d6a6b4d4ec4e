#include "model/image_diff.h"

namespace kdsp {

namespace {

int lastPageOf(ImageScope scope) {
    return scope == ImageScope::Settings ? PageVolume : BandPageCount - 1;
}

} // namespace

std::vector<ParameterWrite> DifferingWrites(const PageTable& from, const PageTable& to,
                                            ImageScope scope) {
    std::vector<ParameterWrite> writes;
    for (int page = 0; page <= lastPageOf(scope); ++page) {
        for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)]; ++slot) {
            if (from.value(page, slot) != to.value(page, slot))
                writes.push_back({makeTag(page, slot), to.value(page, slot)});
        }
    }
    return writes;
}

} // namespace kdsp
