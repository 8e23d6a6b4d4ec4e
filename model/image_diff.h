#pragma once

#include "model/edit_history.h"
#include "model/parameter_store.h"

#include <vector>

namespace kdsp {

// Which store addresses a console workflow looks at.
enum class ImageScope {
    // Every address a user action writes: the parameter pages (0..25) and
    // the system page's switches (independent left and right, key lock).
    // What undo records and what the box must receive. The other slots of
    // the command and system pages are commands or facts the box reports:
    // writing an old value there would recall a mode.
    Edits,
    // The parameter pages a preset file keeps (0..25): what makes the image
    // unsaved.
    Settings,
    // The tuning pages (0..24) A/B switches: the master volumes stay where
    // the listener put them, so a switch never jumps in loudness.
    Tuning,
};

// The writes that turn `from` into `to` within `scope`, in store order.
std::vector<ParameterWrite> DifferingWrites(const PageTable& from, const PageTable& to,
                                            ImageScope scope);

} // namespace kdsp
