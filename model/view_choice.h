#pragma once

#include "model/view_selection.h"

namespace kdsp {

// The view types of the page tabs. The numbers are the tabs' tags.
enum class ViewType : int {
    Music = 0,
    DynamicEq = 1,
    Mic1 = 2,
    Mic2 = 3,
    Effect = 4,
    Main = 5,
    Surround = 6,
    Center = 7,
    Sub = 8,
    Hint = 9,
    Record = 10,
    AuxSecondSet = 11, // the auxiliary page's second three bands
    AuxFirstSet = 12,
};

constexpr bool IsAuxView(ViewType type) {
    return type == ViewType::AuxSecondSet || type == ViewType::AuxFirstSet;
}
// The outputs with a right channel of their own.
constexpr bool IsSplitOutputView(ViewType type) {
    return type == ViewType::Main || type == ViewType::Surround;
}

// Points the shared view pages at the store pages `viewType` edits, from
// the link states and the sing/disco offset (a microphone tab also moves
// the microphone link state), and returns the view it shows. An unknown
// type changes nothing and returns the music view.
ViewId ChooseStorePages(ViewSelection& selection, ViewType viewType);

// The groups of the shared panel a view type shows: left/same/right where
// a pair may be split (`independent`: the system's left and right run
// apart), sing/disco on the outputs.
struct ViewPanels {
    bool copy = false;
    bool outputModes = false;
    friend bool operator==(const ViewPanels&, const ViewPanels&) = default;
};
ViewPanels PanelsOfView(ViewType viewType, bool independent);

} // namespace kdsp
