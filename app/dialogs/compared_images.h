#pragma once

#include "model/bilingual.h"
#include "model/parameter_store.h"

#include <map>
#include <vector>

namespace kdsp {

// The images of the box's system modes (index 0..15) as the console saw
// them right after recalling or storing them.
using ModeImages = std::map<int, PageTable>;

// The console's image as it was just before a fit was applied, with the
// equaliser fitted ("Main left (sing)").
struct ImageBeforeFit {
    Bilingual equaliser;
    PageTable image;
};
// In the order the fits were applied.
using ImagesBeforeFits = std::vector<ImageBeforeFit>;

} // namespace kdsp
