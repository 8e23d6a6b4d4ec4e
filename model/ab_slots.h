#pragma once

#include "model/edit_history.h"
#include "model/parameter_store.h"

#include <array>
#include <optional>
#include <vector>

namespace kdsp {

// Two kept tunings, A and B, for comparing by ear, and which of them the
// console's image is. The active slot follows the image: edits made while
// on A belong to A and are kept when the user switches to B.
class AbSlots {
public:
    static constexpr int A = 0;
    static constexpr int B = 1;

    // The user pressed the button of `slot` (A or B) with `current` the
    // console's image. The active slot, if any, keeps `current`. An empty
    // slot keeps `current` too and becomes active: nothing to send. A kept
    // slot becomes active and the tuning writes that differ between
    // `current` and it are returned, for the caller to apply and send.
    std::vector<ParameterWrite> press(int slot, const PageTable& current);

    std::optional<int> active() const { return active_; }
    bool holds(int slot) const { return images_[index(slot)].has_value(); }

    // The image was replaced by a download, recall or load: it is neither
    // A nor B now. Both kept tunings stay valid, since a switch compares
    // with the image of the moment.
    void imageReplaced() { active_.reset(); }

private:
    static std::size_t index(int slot) { return slot == B ? 1 : 0; }

    std::array<std::optional<PageTable>, 2> images_;
    std::optional<int> active_;
};

} // namespace kdsp
