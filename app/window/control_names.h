#pragma once

#include "app/binding/binding_registry.h"
#include "model/page_catalogue.h"
#include "model/parameter_catalogue.h"

#include <array>
#include <cstdint>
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

// The controls bound to one view page and slot, by object name. An empty
// name binds nothing.
struct SlotBinding {
    std::string control; // the primary control
    std::string readout; // the text read-out beside it
    CompanionKind companionKind = CompanionKind::None;
    std::array<std::string, CompanionCount> companions;
};

// The binding of every console control to its view page and slot. A
// control is named for the catalogue's row it shows (ViewRowName), its
// companions for their role below that name: "mic.hpf.freq" and
// "mic.hpf.freq.readout", "music.eq.3.type" and its letters
// "music.eq.3.type.peak", ..., "music.eq.3.gain.bar", "music.eq.3.q.spin".
// The catalogue knows parameters; which control shows one is the window's
// to say, here.
class BindingTables {
public:
    BindingTables();

    // Out-of-range addresses give an empty binding.
    const SlotBinding& at(int page, int slot) const;
    const SlotBinding& at(Tag tag) const { return at(pageOf(tag), slotOf(tag)); }

private:
    SlotBinding& entry(Tag tag);
    void bind(Tag viewTag, const Parameter& shown);

    // Most addresses show nothing: each address holds the place of its
    // binding in entries_ plus one, or 0.
    std::vector<std::uint16_t> places_;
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
// several slots keeps the last one (a band's Q edit ends on its shelf Q
// slot, the right delay and mute controls on page 14). The maximum-volume
// markers and the buttons of the volume-per-mode and left/right pairs,
// which carry an address outside the tables, are included.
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

// The name of the row the controls at a view address show: the name of
// the one parameter shown there or, where the view page stands for several
// (both music channels, either microphone or echo, every output, the three
// hint pages), what their names share under the view's own name:
// "mic.hpf.freq" for mic1.hpf.freq and mic2.hpf.freq, "output.eq.3.q",
// "output.right.delay". Empty where no parameter is shown.
const std::string& ViewRowName(Tag viewTag);

// The spin buttons that step the control of that name.
std::string SpinButtonsName(std::string_view control);
// The button of a pair that stands for value 0 (".off") or 1 (".on") of
// the switch parameter of that name.
std::string OptionButtonName(std::string_view parameter, int value);
// The marker that shows the parameter's value over another control's bar.
std::string MarkerName(std::string_view parameter);

// The equaliser-pass button: it edits the pass flag of whichever
// equaliser shows, "*.eq.bypass"; the refresh re-points its tag.
inline constexpr std::string_view EqPassButtonName = "eq.bypass";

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
