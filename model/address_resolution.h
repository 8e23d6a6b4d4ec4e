#pragma once

#include "model/page_catalogue.h"
#include "model/parameter_store.h"
#include "model/view_selection.h"

namespace kdsp {

// The store address that view address `viewTag` currently stands for. The
// music input gain (view slot 0 of page 0) follows the input source held in
// store page 0 slot 88.
Tag ResolveStoreTag(Tag viewTag, const ViewSelection& selection, const ParameterStore& store);

// A graph point (a band, or a pass filter after the bands) and the position
// of a slot in it (a BandSlot).
struct BandPoint {
    int point = 0;
    int position = 0;
    friend bool operator==(const BandPoint&, const BandPoint&) = default;
};

// Which graph point a view tag belongs to and its position in the band;
// the tag of no point gives point 0, position 0.
BandPoint BandOfTag(Tag viewTag);

// For a tag on either Q slot of a band, the Q slot the band's current type
// uses (slot +3 for bypass and peaking, +4 for the shelves); any other tag
// unchanged.
Tag ResolveQSlot(Tag viewTag, const ViewValues& view);

} // namespace kdsp
