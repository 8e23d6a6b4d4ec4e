/*
 * Derives from the parameter catalogue the component name that each view slot's control, read-out
 * and companions must carry, and checks a built window against those names. Parameters are grouped
 * by view tag. Each group gets one row name from the name parts its members share. BindingTables
 * turns that name, together with the first member's value kind, into a SlotBinding with suffixed
 * names for the read-out and companions. The tables are built once, on the first call to
 * Bindings(), and ViewRowName, ControlNameOf and FirstParameterShownBy each cache their results
 * the same way. AssignedTags inverts the tables into a map from name to tag, and BindingMismatches
 * compares the tables with the registry's live bindings.
 */
#include "app/window/control_names.h"

#include "model/addresses.h"
#include "model/view_selection.h"

#include <algorithm>
#include <cstddef>

namespace kdsp {

namespace {

std::string numbered(std::string_view stem, int n) {
    return std::string(stem) + std::to_string(n);
}

std::string concat(std::string_view a, std::string_view b) {
    std::string joined(a);
    joined += b;
    return joined;
}

// Splits at every dot and keeps empty parts: "a..b" gives "a", "", "b", and a name with no dot
// gives itself as a single part.
std::vector<std::string_view> partsOf(std::string_view name) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t dot = name.find('.', from);
        parts.push_back(name.substr(from, dot - from));
        if (dot == std::string_view::npos)
            return parts;
        from = dot + 1;
    }
}

// The parts of a parameter's name below what it belongs to: "eq.3.q" of
// "main.sing.left.eq.3.q", "input.rca1.gain" of "music.input.rca1.gain".
std::vector<std::string_view> rowParts(const Parameter& parameter) {
    std::vector<std::string_view> parts = partsOf(parameter.name);
    auto below = parts.begin();
    // Owners are removed only in this order, and only while each one equals the next part. An
    // empty owner, or one that does not match, is skipped, and the next owner is compared with the
    // same part.
    for (const std::string* owner : {&parameter.block, &parameter.mode, &parameter.channel}) {
        if (!owner->empty() && below != parts.end() && *below == *owner)
            ++below;
    }
    parts.erase(parts.begin(), below);
    return parts;
}

// The view pages that stand for several blocks, and the name their rows
// take.
struct SharedView {
    int page;
    std::string_view name;
};
// Pages listed here name their rows by the entry's name instead of by the first parameter's block;
// a page missing from the list keeps the block. Two right-channel pages share the name "output"
// with the main page.
constexpr SharedView SharedViews[] = {
    {PageMusic, "music"}, // the left or the right channel
    {PageMic1, "mic"},
    {PageEcho, "echo"},
    {PageMain, "output"},
    {RightChannelPage(PageMain), "output"},
    {RightChannelPage(PageSurround), "output"},
    {PageHint, "hint"},
};

// ViewRowName of the parameters shown at an address of `viewPage`.
std::string rowNameOf(int viewPage, std::span<const Parameter* const> shown) {
    // shown is never empty, because shownAt only creates a list when it adds a parameter to it.
    const Parameter& first = *shown.front();
    if (shown.size() == 1)
        return first.name;
    const auto view = std::ranges::find(SharedViews, viewPage, &SharedView::page);
    std::string name = view != std::end(SharedViews) ? std::string(view->name) : first.block;
    // A part the shown parameters do not share is the view's choice.
    const bool oneChannel = std::ranges::all_of(
        shown, [&first](const Parameter* p) { return p->channel == first.channel; });
    if (oneChannel && !first.channel.empty())
        name += "." + first.channel;
    // Only parts that every shown parameter has at the same position are kept. Suppose PageMain
    // shows "main.sing.left.eq.3.q" and "main.sing.right.eq.3.q", with blocks main, modes sing and
    // channels left and right. The channels differ, so none is added, both keep "eq", "3" and "q",
    // and the row name is "output.eq.3.q".
    std::vector<std::string_view> parts = rowParts(first);
    std::vector<bool> shared(parts.size(), true);
    for (const Parameter* p : shown) {
        const std::vector<std::string_view> other = rowParts(*p);
        for (std::size_t i = 0; i < parts.size(); ++i)
            shared[i] = shared[i] && i < other.size() && other[i] == parts[i];
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (shared[i])
            name += concat(".", parts[i]);
    }
    return name;
}

// The parameters each view address shows, in store order.
const std::map<Tag, std::vector<const Parameter*>>& shownAt() {
    // Built once, on the first call. Each parameter lands in the list for its view tag, so
    // parameters that share a slot are listed in the order of Parameters().all().
    static const auto shown = [] {
        std::map<Tag, std::vector<const Parameter*>> byView;
        for (const Parameter& parameter : Parameters().all())
            byView[parameter.viewTag].push_back(&parameter);
        return byView;
    }();
    return shown;
}

// The parameters no control of the tables shows: flags and commands the
// console sets by other means.
constexpr std::string_view Unbound[] = {
    "*.link",
    "output.*",
    "*.eq.reset",
    "*.eq.bypass",
    "system.volume.per_mode",
    "system.lr_locked",
    "system.key_lock",
    "system.manager",
    "system.max_source",
    "system.hint_load_hidden",
};

// The roles of the controls beside a row's control, as name suffixes.
constexpr std::string_view ReadoutSuffix = ".readout";
constexpr std::string_view SpinSuffix = ".spin";
constexpr std::string_view GainBarSuffix = ".bar";
constexpr std::string_view MarkerSuffix = ".marker";
// The band-type letters, in type order, and the dynamic equaliser's
// trigger buttons, in value order.
constexpr std::string_view TypeLetterRoles[] = {".bypass", ".peak", ".low_shelf", ".high_shelf"};
constexpr std::string_view TriggerRoles[] = {".off", ".below", ".above"};

// Values of these kinds are chosen from a list, switched or typed; every
// other row outside the bands slides on a track bar with a read-out.
bool shownWithoutReadout(ValueKind kind) {
    switch (kind) {
    case ValueKind::CrossoverType:
    case ValueKind::InputSource:
    case ValueKind::Phase:
    case ValueKind::Switch:
    case ValueKind::ModeIndex:
    case ValueKind::AuxGainStep:
    case ValueKind::AuxUpperLimit:
    case ValueKind::AuxLowerLimit:
        return true;
    default:
        return false;
    }
}

// The auxiliary and hint pages step a band's shelf Q, the others its
// peaking Q.
bool spinOnShelfSlot(int page) {
    return page == PageAux || page == PageHint;
}

// Returned for any slot outside the page table or without an entry, so callers always receive a
// binding whose names are empty.
const SlotBinding EmptyBinding{};

} // namespace

const std::string& ViewRowName(Tag viewTag) {
    // Names are built once for each view tag that shows a parameter; any other tag gets the static
    // empty string.
    static const auto names = [] {
        std::map<Tag, std::string> byView;
        for (const auto& [tag, shown] : shownAt())
            byView.emplace(tag, rowNameOf(pageOf(tag), shown));
        return byView;
    }();
    static const std::string none;
    const auto it = names.find(viewTag);
    return it == names.end() ? none : it->second;
}

std::string SpinButtonsName(std::string_view control) {
    return concat(control, SpinSuffix);
}

std::string OptionButtonName(std::string_view parameter, int value) {
    // Any value other than 0 gives ".on"; "system.key_lock" with value 0 gives
    // "system.key_lock.off".
    return concat(parameter, value == 0 ? ".off" : ".on");
}

std::string MarkerName(std::string_view parameter) {
    return concat(parameter, MarkerSuffix);
}

// places_ holds one zeroed place for each possible slot of each page. A slot whose first shown
// parameter matches an Unbound pattern gets no entry here. Only the first parameter of a slot
// decides both the match and the binding.
BindingTables::BindingTables() : places_(static_cast<std::size_t>(PageCount * SlotsPerPage)) {
    for (const auto& [viewTag, shown] : shownAt()) {
        const Parameter& first = *shown.front();
        const bool unbound = std::ranges::any_of(
            Unbound, [&first](std::string_view glob) { return GlobMatches(glob, first.name); });
        if (!unbound)
            bind(viewTag, first);
    }
    // The pass button's first entry is the music page's; the refresh
    // re-points its tag to the pass flag of the equaliser shown.
    entry(address::MusicLink).control = EqPassButtonName;
    // Construction has added all its entries, so the spare capacity is released.
    entries_.shrink_to_fit();
}

const SlotBinding& BindingTables::at(int page, int slot) const {
    if (!PageTable::contains(page, slot))
        return EmptyBinding;
    // places_ stores an entry's index plus one, so 0 marks a slot with no entry.
    const std::uint16_t place = places_[static_cast<std::size_t>(page * SlotsPerPage + slot)];
    return place == 0 ? EmptyBinding : entries_[place - 1u];
}

SlotBinding& BindingTables::entry(Tag tag) {
    std::uint16_t& place =
        places_[static_cast<std::size_t>(pageOf(tag) * SlotsPerPage + slotOf(tag))];
    // The first request for a slot appends an empty entry and records its 1-based position; later
    // requests return that same entry. Positions must fit in 16 bits.
    if (place == 0) {
        entries_.emplace_back();
        place = static_cast<std::uint16_t>(entries_.size());
    }
    return entries_[place - 1u];
}

void BindingTables::bind(Tag viewTag, const Parameter& shown) {
    // Every kind sets the control name; the kind decides which read-out and companion names the
    // slot also needs.
    const std::string& name = ViewRowName(viewTag);
    SlotBinding& slot = entry(viewTag);
    const int page = pageOf(viewTag);
    switch (shown.kind) {
    case ValueKind::BandType:
        slot.control = name;
        slot.companionKind = CompanionKind::TypeLabels;
        // One letter label per band type: NAME.bypass, NAME.peak, NAME.low_shelf and
        // NAME.high_shelf. CompanionCount entries are read from these four roles.
        for (std::size_t i = 0; i < CompanionCount; ++i)
            slot.companions[i] = concat(name, TypeLetterRoles[i]);
        return;
    case ValueKind::Gain:
        slot.control = name;
        slot.companionKind = CompanionKind::GainBar;
        slot.companions[0] = concat(name, GainBarSuffix);
        // The auxiliary page's second tab shows the gain once more.
        if (page == PageAux)
            slot.readout = concat(name, ReadoutSuffix);
        return;
    case ValueKind::Q: {
        // One edit shows both Q slots of a band, named for the peaking one.
        const bool shelf = slotOf(viewTag) - bandSlot(page, shown.band - 1) == BandQShelf;
        slot.control = shelf ? ViewRowName(viewTag - 1) : name;
        if (shelf == spinOnShelfSlot(page)) {
            slot.companionKind = CompanionKind::SpinButtons;
            slot.companions[0] = SpinButtonsName(slot.control);
        }
        return;
    }
    case ValueKind::InputGain:
        slot.control = name;
        slot.companionKind = CompanionKind::SpinButtons;
        slot.companions[0] = SpinButtonsName(name);
        return;
    case ValueKind::DeqTrigger:
        slot.control = name;
        slot.companionKind = CompanionKind::TriggerButtons;
        // The trigger names fill the first three companion places; AssignedTags skips them, so
        // they get no tag of their own.
        for (std::size_t i = 0; i < std::size(TriggerRoles); ++i)
            slot.companions[i] = concat(name, TriggerRoles[i]);
        return;
    case ValueKind::Frequency: // a band's, typed or stepped
        slot.control = name;
        return;
    default:
        slot.control = name;
        if (!shownWithoutReadout(shown.kind))
            slot.readout = concat(name, ReadoutSuffix);
        return;
    }
}

const BindingTables& Bindings() {
    static const BindingTables tables;
    return tables;
}

std::map<std::string, AssignedTag, std::less<>> AssignedTags(const BindingTables& tables) {
    std::map<std::string, AssignedTag, std::less<>> tags;
    for (int page = 0; page < PageCount; ++page) {
        // Only slots below each page's SlotCount are visited. A name seen again takes the later
        // slot's tag, because each assignment overwrites the earlier one.
        for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)]; ++slot) {
            const Tag tag = makeTag(page, slot);
            const SlotBinding& binding = tables.at(page, slot);
            if (!binding.control.empty())
                tags[binding.control].tag = tag;
            if (!binding.readout.empty())
                tags[binding.readout].tag = tag;
            if (binding.companionKind == CompanionKind::TriggerButtons)
                continue;
            for (std::size_t i = 0; i < binding.companions.size(); ++i) {
                if (binding.companions[i].empty())
                    continue;
                AssignedTag& assigned = tags[binding.companions[i]];
                assigned.tag = tag;
                // A type letter also records its place in TypeLetterRoles: 0 is bypass, 1 peak, 2
                // low shelf and 3 high shelf.
                if (binding.companionKind == CompanionKind::TypeLabels)
                    assigned.bandType = static_cast<int>(i);
            }
        }
    }
    // These names are added after the slots, so they override a slot entry with the same name.
    // Each volume maximum's marker takes its parameter's view tag, and both option buttons of each
    // pair take the pair's tag.
    for (const Parameter* maximum : Parameters().match("system.volume.max.*"))
        tags[MarkerName(maximum->name)].tag = maximum->viewTag;
    for (Tag pair : {address::VolumePerMode, address::LeftRightLocked}) {
        for (int value : {0, 1})
            tags[OptionButtonName(Parameters().find(pair)->name, value)].tag = pair;
    }
    return tags;
}

namespace {

std::string nameOf(Control* control) {
    // A missing control gives an empty name, which matches only an empty name in the tables.
    return control != nullptr ? control->asWidget()->objectName().toStdString() : std::string();
}

// The companions the binding at a slot has, in the tables' order. Spin
// buttons step whatever is bound at their tag; only those the tables list
// count.
std::array<std::string, CompanionCount>
companionsOf(BindingRegistry& bindings, Tag tag, const ControlBinding& bound, CompanionKind named) {
    std::array<std::string, CompanionCount> names;
    // Spin buttons are matched by tag alone; if several share the tag, the last one found is
    // named.
    if (named == CompanionKind::SpinButtons) {
        for (SpinButtons* spin : bindings.spins()) {
            if (spin->tag() == tag)
                names[0] = nameOf(spin);
        }
    } else if (const auto* edit = bound.as<EditBinding>()) {
        names[0] = nameOf(edit->gainBar());
    } else if (const auto* choice = bound.as<ChoiceBinding>(); choice && choice->choices()) {
        if (const auto* letters = choice->choices()->as<TypeLetterBinding>()) {
            for (std::size_t i = 0; i < letters->letters().size(); ++i)
                names[i] = nameOf(letters->letters()[i]);
        } else if (const auto* triggers = choice->choices()->as<TriggerBinding>()) {
            for (std::size_t i = 0; i < triggers->buttons().size(); ++i)
                names[i] = nameOf(triggers->buttons()[i]);
        }
    }
    return names;
}

} // namespace

std::vector<std::string> BindingMismatches(BindingRegistry& bindings) {
    std::vector<std::string> mismatches;
    // A name that differs is reported by the name the tables give. When the tables name nothing,
    // the report is the bound control's name with a note.
    const auto expect = [&mismatches](const std::string& named, const std::string& bound) {
        if (named != bound)
            mismatches.push_back(named.empty() ? "an unnamed control bound as " + bound : named);
    };
    for (int page = 0; page < PageCount; ++page) {
        // Every slot below SlotsPerPage is checked. at() gives the empty binding for slots outside
        // the page table, so a control bound there is reported as unnamed.
        for (int slot = 0; slot < SlotsPerPage; ++slot) {
            const Tag tag = makeTag(page, slot);
            const SlotBinding& named = Bindings().at(page, slot);
            ControlBinding* bound = bindings.at(tag);
            if (bound == nullptr) {
                if (!named.control.empty())
                    mismatches.push_back(named.control);
                continue;
            }
            expect(named.control, nameOf(&bound->control()));
            Control* readout = nullptr;
            if (const auto* bar = bound->as<BarBinding>())
                readout = bar->readout();
            else if (const auto* edit = bound->as<EditBinding>())
                readout = edit->readout();
            expect(named.readout, nameOf(readout));
            const auto companions = companionsOf(bindings, tag, *bound, named.companionKind);
            for (std::size_t i = 0; i < companions.size(); ++i)
                expect(named.companions[i], companions[i]);
        }
    }
    return mismatches;
}

const std::string& ControlNameOf(const Parameter& parameter) {
    // The pass button edits every page's pass flag, and not the link flag
    // that shares its view slot.
    static const std::string eqPass(EqPassButtonName);
    static const std::string none;
    // Any ".eq.bypass" parameter gets the pass button, whatever its slot. The music link's slot
    // has the pass button's name in its table entry, yet it yields the empty name instead, so the
    // link flag has no control.
    if (parameter.name.ends_with(".eq.bypass"))
        return eqPass;
    const std::string& control = Bindings().at(parameter.viewTag).control;
    return control == eqPass ? none : control;
}

const Parameter* FirstParameterShownBy(std::string_view control) {
    static const auto first = [] {
        // emplace keeps the first parameter seen for each name, in catalogue order. Parameters
        // with an empty control name are left out, so looking up an empty name returns null.
        std::map<std::string, const Parameter*, std::less<>> shown;
        for (const Parameter& parameter : Parameters().all())
            if (const std::string& name = ControlNameOf(parameter); !name.empty())
                shown.emplace(name, &parameter);
        return shown;
    }();
    const auto it = first.find(control);
    return it == first.end() ? nullptr : it->second;
}

std::vector<std::string> BandNumberLabelNames(int sheet) {
    struct Row {
        std::string_view stem;
        int count;
    };
    // Row i gives the labels of sheet i; sheet 7 has an empty stem and no labels. For sheet 2 the
    // names run from bandNumberLabelEcho1 to bandNumberLabelEcho7.
    static constexpr Row Rows[] = {
        {"bandNumberLabelMusic", 15},    {"bandNumberLabelMic", 20},
        {"bandNumberLabelEcho", 7},      {"bandNumberLabelOutput", 10},
        {"bandNumberLabelHint", 5},      {"bandNumberLabelRecord", 3},
        {"bandNumberLabelAux", 6},       {"", 0},
        {"bandNumberLabelDynamicEq", 3},
    };
    std::vector<std::string> names;
    if (sheet < 0 || sheet >= static_cast<int>(std::size(Rows)))
        return names;
    const Row& row = Rows[static_cast<std::size_t>(sheet)];
    for (int n = 1; n <= row.count; ++n)
        names.push_back(numbered(row.stem, n));
    return names;
}

std::vector<std::string> ReverbBandNumberLabelNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= 7; ++n)
        names.push_back(numbered("bandNumberLabelReverb", n));
    return names;
}

} // namespace kdsp
