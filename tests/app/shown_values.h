#pragma once

// What the window shows against what the console holds: every bar and
// numeric edit bound to a parameter the current view shows, compared with
// the store. A control that shows something else than the store holds is
// a value the user sees but would not save, compare or upload.

#include "app/console/console.h"
#include "app/controls/inputs.h"
#include "app/window/control_names.h"
#include "model/parameter_catalogue.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kdsp::test {

// "name: shows X, holds Y" for each control that differs.
inline std::vector<std::string> ShownDifferingFromStore(Console& console) {
    std::vector<std::string> differing;
    ParameterModel& model = console.model();
    for (const Parameter& p : Parameters().all()) {
        if (pageOf(p.tag) > PageVolume || ControlNameOf(p).empty() ||
            model.resolveStoreTag(p.viewTag) != p.tag)
            continue;
        const int held = model.store().value(p.tag);
        TrackBar* bar = console.bindings().bar(p.viewTag);
        if (bar != nullptr && bar->position() != std::clamp(held, bar->minimum(), bar->maximum()))
            differing.push_back(p.name + ": bar at " + std::to_string(bar->position()) +
                                ", holds " + std::to_string(held));
        Edit* edit = console.bindings().edit(p.viewTag);
        if (edit != nullptr && edit->text().toStdString() != FormatParameter(p, held))
            differing.push_back(p.name + ": shows " + edit->text().toStdString() + ", holds " +
                                FormatParameter(p, held));
    }
    return differing;
}

} // namespace kdsp::test
