#include "app/window/control_names.h"

#include "model/slot_rows.h"

#include <algorithm>
#include <cstddef>

namespace kdsp {

namespace {

std::string numbered(std::string_view stem, int n) {
    return std::string(stem) + std::to_string(n);
}

// The names of the controls of band `band` (from 1) of a view page.
struct BandNames {
    std::string modeBox, frequencyEdit, gainEdit, qEdit;
    std::array<std::string, CompanionCount> letters;
    std::string gainBar, qSpin, gainReadout;
    bool spinOnShelfSlot = false;
};

std::string_view bandPrefix(int page, int band) {
    switch (page) {
    case PageMusic:
        return "Mus";
    case PageDeq:
        return "DEQ";
    case PageMic1:
        return "Mic";
    case PageEcho:
        return "Echo";
    case PageReverb:
        return "Rvb";
    case PageMain:
        return "Main";
    case PageRec:
        return "REC";
    case PageAux:
        return band <= 3 ? "AUXMUS" : "AUXMIC";
    default:
        return "Hint";
    }
}

BandNames bandNames(int page, int band) {
    const std::string_view x = bandPrefix(page, band);
    // The auxiliary page numbers its music and microphone editors 1..3 each
    // but its companions 1..6 under the common prefix.
    const int n = page == PageAux && band > 3 ? band - 3 : band;
    const std::string_view cx = page == PageAux ? std::string_view("AUX") : x;

    BandNames names;
    names.modeBox = numbered(std::string(x) + "ModeBox", n);
    names.frequencyEdit = numbered(std::string(x) + "FreEdit", n);
    names.gainEdit = numbered(std::string(x) + "GainEdit", n);
    names.qEdit = numbered(std::string(x) + "QEdit", n);
    if (page == PageDeq) {
        names.letters = {numbered("DEQBYBtn", n), numbered("DEQPEQBtn", n),
                         numbered("DEQLEQBtn", n), numbered("DEQHEQBtn", n)};
        names.gainBar = numbered("DEQGainBar", n);
    } else {
        const std::string c(cx);
        names.letters = {numbered(c + "BYBtn", band), numbered(c + "PEQBtn", band),
                         numbered(c + "LSQBtn", band), numbered(c + "HSQBtn", band)};
        names.gainBar = numbered(c + "EQGainBar", band);
    }
    names.qSpin = page == PageMic1 ? numbered("MIcQUpDownBtn", n)
                                   : numbered(std::string(cx) + "QUpDownBtn", band);
    if (page == PageAux)
        names.gainReadout = numbered(std::string(x) + "2GainEdit", n);
    names.spinOnShelfSlot = page == PageAux || page == PageHint;
    return names;
}

struct BandPage {
    int page;
    int bands;
};
constexpr BandPage BandPages[] = {
    {PageMusic, 15}, {PageMic1, 20}, {PageEcho, 7}, {PageReverb, 7}, {PageMain, 10},
    {PageRec, 3},    {PageHint, 5},  {PageDeq, 3},  {PageAux, 6},
};

// The control that shows a slot: a track bar (stem + "Bar") with its
// read-out pane (stem + "Pane"), or a control named stem alone.
struct SlotControl {
    std::string_view stem;
    bool bar = false;
};

constexpr SlotControl Bar(std::string_view stem) {
    return {stem, true};
}
constexpr SlotControl Alone(std::string_view stem) {
    return {stem, false};
}

// The control of the catalogue's row of that name; a row named in no such
// table has no control.
struct RowControl {
    std::string_view row;
    SlotControl control;
};

constexpr RowControl MusicControls[] = {
    {"pitch", Bar("MusPitch")},
    {"hpf.type", Alone("MusHPTypeBox")},
    {"hpf.freq", Bar("MusHPFRE")},
    {"lpf.type", Alone("MusLPTypeBox")},
    {"lpf.freq", Bar("MusLPFRE")},
    {"input.source", Alone("SysInputBox")},
    {"main_hpf.type", Alone("MusHP2TypeBox")},
    {"main_hpf.freq", Bar("MusHP2FRE")},
};

// The microphones' and the effects' crossovers.
constexpr RowControl CrossoverControls[] = {
    {"hpf.type", Alone("HPTypeBox")},
    {"hpf.freq", Bar("HPFre")},
    {"lpf.type", Alone("LPTypeBox")},
    {"lpf.freq", Bar("LPFre")},
};

// The microphones', the outputs' and the dynamic equaliser's.
constexpr RowControl LimiterControls[] = {
    {"limiter.threshold", Bar("RmsLevel")},
    {"limiter.attack", Bar("RmsAttack")},
    {"limiter.release", Bar("RmsRelease")},
    {"limiter.ratio", Bar("RmsRatio")},
};

constexpr RowControl MicControls[] = {
    {"gain", Bar("InputGain")},
    {"feedback", Bar("FBE")},
    {"gate.threshold", Bar("NoiseLevel")},
    {"gate.attack", Bar("NoiseAttack")},
    {"gate.release", Bar("NoiseRelease")},
};

// The echoes' and the reverb's.
constexpr RowControl EffectControls[] = {
    {"effect.level", Bar("EffLevel")},
    {"effect.phase", Alone("EffPhaseBtn")},
    {"direct.level", Bar("DirectLevel")},
    {"direct.phase", Alone("DirectPhaseBtn")},
    {"predelay", Bar("PreDelay")},
    {"delay", Bar("Time")},
    {"time", Bar("Time")},
    {"repeat", Bar("Repeat")},
    {"right.predelay", Bar("RPreDelay")},
    {"right.delay", Bar("RTime")},
};

// The outputs' and the record output's.
constexpr RowControl MixControls[] = {
    {"mix.music.level", Bar("MusLevel")},    {"mix.music.phase", Alone("MusPhaseBtn")},
    {"mix.mic.level", Bar("MicLevel")},      {"mix.mic.phase", Alone("MicPhaseBtn")},
    {"mix.echo_a.level", Bar("EchoALevel")}, {"mix.echo_a.phase", Alone("EchoAPhaseBtn")},
    {"mix.echo_b.level", Bar("EchoBLevel")}, {"mix.echo_b.phase", Alone("EchoBPhaseBtn")},
    {"mix.reverb.level", Bar("RvbLevel")},   {"mix.reverb.phase", Alone("RvbPhaseBtn")},
};

constexpr RowControl OutputCrossoverControls[] = {
    {"hpf.type", Alone("HPTypeBox")},
    {"hpf.freq", Bar("MusHPFre")},
    {"lpf.type", Alone("LPTypeBox")},
    {"lpf.freq", Bar("MusLPFre")},
};

constexpr RowControl RecordControls[] = {
    {"left.mute", Alone("LmuteBtn")},
    {"right.mute", Alone("RmuteBtn")},
};

// The detector rows of a dynamic equaliser section, without "limiter.".
constexpr RowControl DeqDetectorControls[] = {
    {"threshold", Bar("RmsLevel")},
    {"attack", Bar("RmsAttack")},
    {"release", Bar("RmsRelease")},
    {"ratio", Bar("RmsRatio")},
};

constexpr RowControl SystemControls[] = {
    {"system.mode", Alone("ModeBox")},
    {"system.hint_mode", Alone("Mode2Box")},
};

// The volume page's channels, each in three groups: "Sys" + the channel's
// stem + the group's infix + "Bar".
constexpr RowControl VolumeChannelControls[] = {
    {"mic", Bar("Mic")},
    {"music", Bar("Mus")},
    {"effect", Bar("Eff")},
};
constexpr std::string_view VolumeGroupInfixes[] = {"NormalVol", "MaxVol", "StartVol"};
static_assert(std::size(VolumeGroupInfixes) == std::size(VolumeGroups));

using ControlTable = std::span<const RowControl>;

SlotControl controlOfRow(std::span<const ControlTable> tables, std::string_view row) {
    for (ControlTable table : tables) {
        const auto it = std::ranges::find(table, row, &RowControl::row);
        if (it != table.end())
            return it->control;
    }
    return {};
}

// A view page that shows a table of rows, its controls named with the
// page's prefix before each row's stem.
struct RowUse {
    int viewPage;
    std::span<const SlotRow> rows;
    std::vector<ControlTable> controls;
    std::string_view prefix;
};

// Built on call rather than as a static table: the row tables live in
// another unit, and a static table here could be set up before them.
std::vector<RowUse> rowUses() {
    return {
        {PageMusic, MusicRows, {MusicControls}, ""},
        {PageMic1, MicRows, {MicControls, LimiterControls, CrossoverControls}, "Mic"},
        {PageEcho, EchoRows, {EffectControls, CrossoverControls}, "Echo"},
        {PageReverb, ReverbRows, {EffectControls, CrossoverControls}, "Rvb"},
        {PageMain, MixRows, {MixControls}, "Main"},
        {PageMain, LimiterRows, {LimiterControls}, "Main"},
        {PageMain, OutputCrossoverRows, {OutputCrossoverControls}, "Main"},
        {PageRec, MixRows, {MixControls}, "REC"},
        {PageRec, RecordRows, {RecordControls, OutputCrossoverControls}, "REC"},
        {PageSystem, SystemRows, {SystemControls}, "Sys"},
    };
}

// The slots the row tables do not describe.
struct Row {
    int page;
    int slot;
    SlotControl control;
};

constexpr Row OtherRows[] = {
    {0, 8, Alone(EqPassButtonName)},

    {8, 10, Bar("MainLdelay")},
    {8, 11, Alone("MainLmuteBtn")},
    // The right channel of Main and of Surround share one delay and mute.
    {10, 10, Bar("MainRdelay")},
    {10, 11, Alone("MainRmuteBtn")},
    {14, 10, Bar("MainRdelay")},
    {14, 11, Alone("MainRmuteBtn")},

    {21, 0, Alone("AUXGainBox")},
    {21, 31, Alone("AUXMUSBassMaxAddEdit")},
    {21, 32, Alone("AUXMUSBassMaxDecEdit")},
    {21, 33, Alone("AUXMUSMidMaxAddEdit")},
    {21, 34, Alone("AUXMUSMidMaxDecEdit")},
    {21, 35, Alone("AUXMUSHighMaxAddEdit")},
    {21, 36, Alone("AUXMUSHighMaxDecEdit")},
    {21, 37, Alone("AUXMICBassMaxAddEdit")},
    {21, 38, Alone("AUXMICBassMaxDecEdit")},
    {21, 39, Alone("AUXMICMidMaxAddEdit")},
    {21, 40, Alone("AUXMICMidMaxDecEdit")},
    {21, 41, Alone("AUXMICHighMaxAddEdit")},
    {21, 42, Alone("AUXMICHighMaxDecEdit")},
};

// Binds `slot` to `control` named with `prefix` and ending in `suffix`
// (after "Bar" and "Pane" for a bar).
void bindControl(SlotBinding& slot, std::string_view prefix, SlotControl control,
                 std::string_view suffix = "") {
    if (control.stem.empty())
        return;
    const std::string name = std::string(prefix) + std::string(control.stem);
    if (control.bar) {
        slot.control = name + "Bar" + std::string(suffix);
        slot.readout = name + "Pane" + std::string(suffix);
    } else {
        slot.control = name + std::string(suffix);
    }
}

const SlotBinding EmptyBinding{};

} // namespace

BindingTables::BindingTables() : entries_(static_cast<std::size_t>(PageCount * SlotsPerPage)) {
    bindBands();
    bindDeqSections();
    bindRowTables();
    bindOtherSlots();
}

const SlotBinding& BindingTables::at(int page, int slot) const {
    if (!PageTable::contains(page, slot))
        return EmptyBinding;
    return entries_[static_cast<std::size_t>(page * SlotsPerPage + slot)];
}

SlotBinding& BindingTables::entry(int page, int slot) {
    return entries_[static_cast<std::size_t>(page * SlotsPerPage + slot)];
}

void BindingTables::bindBands() {
    for (const BandPage& bandPage : BandPages) {
        const int page = bandPage.page;
        for (int band = 1; band <= bandPage.bands; ++band) {
            const int first = bandSlot(page, band - 1);
            const BandNames names = bandNames(page, band);

            SlotBinding& type = entry(page, first + BandType);
            type.control = names.modeBox;
            type.companionKind = CompanionKind::TypeLabels;
            type.companions = names.letters;

            entry(page, first + BandFrequency).control = names.frequencyEdit;

            SlotBinding& gain = entry(page, first + BandGain);
            gain.control = names.gainEdit;
            gain.readout = names.gainReadout;
            gain.companionKind = CompanionKind::GainBar;
            gain.companions[0] = names.gainBar;

            for (int q : {BandQPeaking, BandQShelf}) {
                SlotBinding& qSlot = entry(page, first + q);
                qSlot.control = names.qEdit;
                if ((q == BandQShelf) == names.spinOnShelfSlot) {
                    qSlot.companionKind = CompanionKind::SpinButtons;
                    qSlot.companions[0] = names.qSpin;
                }
            }
        }
    }
}

void BindingTables::bindDeqSections() {
    for (int section = 1; section <= 3; ++section) {
        const int base = 10 * (section - 1);
        SlotBinding& trigger = entry(PageDeq, base + 1);
        trigger.control = numbered("DEQTypeBox", section);
        trigger.companionKind = CompanionKind::TriggerButtons;
        trigger.companions = {numbered("DEQTYpeOffBtn", section),
                              numbered("DEQTYpeBelowBtn", section),
                              numbered("DEQTYpeAboveBtn", section), ""};
        for (const SlotRow& row : DeqDetectorRows)
            bindControl(entry(PageDeq, base + row.slot), "DEQ",
                        controlOfRow(std::array{ControlTable(DeqDetectorControls)}, row.name),
                        std::to_string(section));
    }
}

void BindingTables::bindRowTables() {
    for (const RowUse& use : rowUses())
        for (const SlotRow& row : use.rows)
            bindControl(entry(use.viewPage, row.slot), use.prefix,
                        controlOfRow(use.controls, row.name));

    int first = 0;
    for (std::string_view infix : VolumeGroupInfixes) {
        for (const SlotRow& row : VolumeChannels) {
            const SlotControl channel =
                controlOfRow(std::array{ControlTable(VolumeChannelControls)}, row.name);
            const std::string stem = std::string(channel.stem) + std::string(infix);
            bindControl(entry(PageVolume, first + row.slot), "Sys", {stem, channel.bar});
        }
        first += static_cast<int>(VolumeChannels.size());
    }
}

void BindingTables::bindOtherSlots() {
    SlotBinding& inputGain = entry(PageMusic, 0);
    inputGain.control = "MusGain1Edit";
    inputGain.companionKind = CompanionKind::SpinButtons;
    inputGain.companions[0] = "MusGain1UpDown";

    for (const Row& row : OtherRows)
        bindControl(entry(row.page, row.slot), "", row.control);
}

const BindingTables& Bindings() {
    static const BindingTables tables;
    return tables;
}

std::map<std::string, AssignedTag, std::less<>> AssignedTags(const BindingTables& tables) {
    std::map<std::string, AssignedTag, std::less<>> tags;
    for (int page = 0; page < PageCount; ++page) {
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
                if (binding.companionKind == CompanionKind::TypeLabels)
                    assigned.bandType = static_cast<int>(i);
            }
        }
    }
    for (const ExtraTag& extra : ExtraTags)
        tags[std::string(extra.control)].tag = extra.tag;
    return tags;
}

namespace {

std::string nameOf(Control* control) {
    return control != nullptr ? control->asWidget()->objectName().toStdString() : std::string();
}

// The companions the binding at a slot has, in the tables' order. Spin
// buttons step whatever is bound at their tag; only those the tables list
// count.
std::array<std::string, CompanionCount>
companionsOf(BindingRegistry& bindings, Tag tag, const ControlBinding& bound, CompanionKind named) {
    std::array<std::string, CompanionCount> names;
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
    const auto expect = [&mismatches](const std::string& named, const std::string& bound) {
        if (named != bound)
            mismatches.push_back(named.empty() ? "an unnamed control bound as " + bound : named);
    };
    for (int page = 0; page < PageCount; ++page) {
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
    if (parameter.name.ends_with(".eq.bypass"))
        return eqPass;
    const std::string& control = Bindings().at(parameter.viewTag).control;
    return control == eqPass ? none : control;
}

const Parameter* FirstParameterShownBy(std::string_view control) {
    static const auto first = [] {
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

std::string AuxGainEditName(int band, bool secondTab) {
    const std::string stem = band < 3 ? "AUXMUS" : "AUXMIC";
    return numbered(stem + (secondTab ? "2GainEdit" : "GainEdit"), band % 3 + 1);
}

} // namespace kdsp
