#pragma once

#include "model/view_selection.h"

namespace kdsp {

// The view types of the page tabs: 0 music, 1 dynamic equaliser, 2 and 3
// microphone 1 and 2, 4 effect, 5 main, 6 surround, 7 centre, 8 sub,
// 9 hint, 10 record, 11 and 12 the auxiliary page's two band sets.

// Points the shared view pages at the store pages `viewType` edits, from
// the link states and the sing/disco offset (a microphone tab also moves
// the microphone link state), and returns the view it shows: view page
// * 256 + sheet index. An unknown type changes nothing and returns 0.
int ChooseStorePages(ViewSelection& selection, int viewType);

// The groups of the shared panel a view type shows: left/same/right where
// a pair may be split (`independent`: the system's left and right run
// apart), sing/disco on the outputs.
struct ViewPanels {
    bool copy = false;
    bool outputModes = false;
    friend bool operator==(const ViewPanels&, const ViewPanels&) = default;
};
ViewPanels PanelsOfView(int viewType, bool independent);

} // namespace kdsp
