/*
 * Before switching, the image is saved into the slot being left. An empty target is then seeded
 * with the image; a kept one yields the tuning writes that differ from the image. Any slot other
 * than B counts as A.
 */
#include "model/ab_slots.h"

#include "model/image_diff.h"

namespace kdsp {

std::vector<ParameterWrite> AbSlots::press(int slot, const PageTable& current) {
    if (active_)
        images_[index(*active_)] = current;
    std::optional<PageTable>& image = images_[index(slot)];
    active_ = slot == B ? B : A;
    if (!image) {
        image = current;
        return {};
    }
    return DifferingWrites(current, *image, ImageScope::Tuning);
}

} // namespace kdsp
