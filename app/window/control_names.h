#pragma once

#include "app/binding/binding_registry.h"
#include "model/page_catalogue.h"
#include "model/parameter_catalogue.h"

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kdsp {

inline constexpr int CompanionCount = 4;

// What the companions of a slot are; it decides what binding gives them.
enum class CompanionKind {
    None,
    TypeLabels,     // the four band-type letters: the tag, and the type each stands for
    GainBar,        // a band's gain track bar: the tag
    SpinButtons,    // the tag
    TriggerButtons, // the dynamic equaliser's Off/Below/Above: keep their own tags 0..2
};

// The controls bound to one view page and slot, by component name. An empty
// name binds nothing.
struct SlotBinding {
    std::string control; // the primary control
    std::string readout; // the text read-out beside it
    CompanionKind companionKind = CompanionKind::None;
    std::array<std::string, CompanionCount> companions;
};

// The binding of every console control to its view page and slot, built by
// the band-row rule, the names of the controls of the catalogue's row
// tables (model/slot_rows.h) and the list of the slots those do not
// describe. The catalogue knows parameters; which control shows one is the
// window's to say, here.
class BindingTables {
public:
    BindingTables();

    // Out-of-range addresses give an empty binding.
    const SlotBinding& at(int page, int slot) const;
    const SlotBinding& at(Tag tag) const { return at(pageOf(tag), slotOf(tag)); }

private:
    SlotBinding& entry(int page, int slot);
    void bindBands();
    void bindDeqSections();
    void bindRowTables(); // the slots the catalogue's row tables describe
    void bindOtherSlots();

    std::vector<SlotBinding> entries_;
};

// The tables are constant; one shared instance.
const BindingTables& Bindings();

// The tag binding gives one control, and to a band-type letter the type it
// stands for (0..3).
struct AssignedTag {
    Tag tag = 0;
    std::optional<int> bandType;
};

// Walks pages and slots in increasing order, so a control entered under
// several slots keeps the last one (MicQEdit5 ends on its shelf Q slot, the
// right delay and mute controls on page 14). The extra tags are included.
std::map<std::string, AssignedTag, std::less<>> AssignedTags(const BindingTables& tables);

// --- Control groups: the position in a group is the value it stands for ---

// View types 0..12.
inline constexpr std::array<std::string_view, 13> ViewSelectorNames = {
    "viewSelectorMusic",       "viewSelectorDynamicEq", "viewSelectorMic1",
    "viewSelectorMic2",        "viewSelectorEffect",    "viewSelectorMain",
    "viewSelectorSurround",    "viewSelectorCenter",    "viewSelectorSub",
    "viewSelectorHint",        "viewSelectorRecord",    "viewSelectorAux",
    "viewSelectorStartVolume",
};
// Echo A, echo B, reverb.
inline constexpr std::array<std::string_view, 3> EffectSelectorNames = {
    "effectSelectorEchoA", "effectSelectorEchoB", "effectSelectorReverb"};
// Hint pages 22, 23, 24 and the hint system panel.
inline constexpr std::array<std::string_view, 4> HintSelectorNames = {
    "hintSelectorMusic", "hintSelectorMic1", "hintSelectorMic2", "hintSelectorSystem"};
// Link states 0 left, 1 same, 2 right.
inline constexpr std::array<std::string_view, 3> LinkButtonNames = {
    "channelLinkLeft", "channelLinkSame", "channelLinkRight"};
// Output mode offset 0 sing, 1 disco.
inline constexpr std::array<std::string_view, 2> OutputModeButtonNames = {"outputModeSing",
                                                                          "outputModeDisco"};
inline constexpr std::array<std::string_view, 7> FactoryModeButtonNames = {
    "factoryMode1", "factoryMode2", "factoryMode3", "factoryMode4",
    "factoryMode5", "factoryMode6", "factoryMode7"};

// Band number labels of a sheet of the main page control (0..8; sheet 7
// has none). The effect sheet's row is the echo's; the reverb has its own.
std::vector<std::string> BandNumberLabelNames(int sheet);
std::vector<std::string> ReverbBandNumberLabelNames();

// Controls outside the tables that still carry an address.
struct ExtraTag {
    std::string_view control;
    Tag tag;
};
inline constexpr std::array<ExtraTag, 7> ExtraTags = {{
    {"MicMaxImage", makeTag(PageVolume, 3)},
    {"MusMaxImage", makeTag(PageVolume, 4)},
    {"EffMaxImage", makeTag(PageVolume, 5)},
    {"SysVolRunBtn1", makeTag(PageVolume, 9)},
    {"SysVolRunBtn2", makeTag(PageVolume, 9)},
    {"SysLRBtn1", makeTag(PageSystem, 3)},
    {"SysLRBtn2", makeTag(PageSystem, 3)},
}};

// The auxiliary page's band-gain slots; their primary control depends on
// which tab of the auxiliary page control shows.
inline constexpr std::array<int, 6> AuxGainSlots = {3, 8, 13, 18, 23, 28};
// Gain edit of auxiliary band 0..5 (music 1..3, then microphone 1..3) on
// the first tab, or the one on the second tab.
std::string AuxGainEditName(int band, bool secondTab);

// The equaliser-pass button's first entry; the refresh re-points its tag.
inline constexpr std::string_view EqPassButtonName = "MusEQAllpassBtn";

// What the builders bound against these tables: for each slot, the
// control, read-out and companions the tables name that the binding at
// the slot lacks, and the slots bound that the tables leave empty. Empty
// when the two agree.
std::vector<std::string> BindingMismatches(BindingRegistry& bindings);

// The name of the control that edits `parameter`; "" when none does.
const std::string& ControlNameOf(const Parameter& parameter);
// The first parameter, in store order, that the control of that name
// edits; nullptr when it edits none.
const Parameter* FirstParameterShownBy(std::string_view control);

} // namespace kdsp
