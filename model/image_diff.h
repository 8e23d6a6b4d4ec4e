#pragma once

#include "model/edit_history.h"
#include "model/parameter_store.h"

#include <vector>

namespace kdsp {

// Which store addresses a console workflow looks at.
enum class ImageScope {
    // Every page of parameters the user edits (0..25): what undo records and
    // what makes the image unsaved. The command and system pages are not
    // settings: writing an old value there would recall a mode.
    Settings,
    // The tuning pages (0..24) A/B switches: the master volumes stay where
    // the listener put them, so a switch never jumps in loudness.
    Tuning,
};

// The writes that turn `from` into `to` within `scope`, in store order.
std::vector<ParameterWrite> DifferingWrites(const PageTable& from, const PageTable& to,
                                            ImageScope scope);

} // namespace kdsp
