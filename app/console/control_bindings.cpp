/*
 * Maps the model's page and slot binding names onto the window's real controls. The constructor
 * indexes every named control of the window once. build() then resolves each slot's primary
 * control, read-out and companions, plus the groups addressed by position, and records each
 * unresolved name in missing. build() must run before control, readout and companion can return
 * anything but nullptr. setControl can replace a slot's primary control afterwards.
 */
#include "app/console/control_bindings.h"

#include "app/qt_text.h"
#include "app/window/main_window.h"

namespace kdsp {

ControlBindings::ControlBindings(MainWindow& window)
    : controls_(window.controls()), entries_(static_cast<std::size_t>(PageCount * SlotsPerPage)) {
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Unnamed controls are skipped; for a repeated name, the last widget found wins.
        if (Control* control = AsControl(widget);
            control != nullptr && !widget->objectName().isEmpty())
            byName_.insert(widget->objectName(), control);
    }
}

Control* ControlBindings::resolve(const std::string& name) {
    // An empty name means the table binds nothing here, so it is not recorded as missing.
    if (name.empty())
        return nullptr;
    Control* control = byName(QtText(name));
    // Each missing name is listed once, even when several slots use it.
    if (control == nullptr && !missing_.contains(QtText(name)))
        missing_.append(QtText(name));
    return control;
}

template <class T, std::size_t N, class Names>
void ControlBindings::resolveGroup(std::array<T*, N>& group, const Names& names) {
    for (std::size_t i = 0; i < N; ++i)
        group[i] = dynamic_cast<T*>(resolve(std::string(names[i])));
}

void ControlBindings::build() {
    // Clearing first lets build run again; entries are overwritten in place.
    missing_.clear();
    primaries_.clear();
    for (int page = 0; page < PageCount; ++page) {
        for (int slot = 0; slot < SlotsPerPage; ++slot) {
            const SlotBinding& names = Bindings().at(page, slot);
            Entry& e = entries_[static_cast<std::size_t>(page * SlotsPerPage + slot)];
            e.control = resolve(names.control);
            e.readout = resolve(names.readout);
            for (std::size_t i = 0; i < e.companions.size(); ++i)
                e.companions[i] = resolve(names.companions[i]);
            // Only primary controls go into primaries_; read-outs and companions do not.
            if (e.control != nullptr)
                primaries_.insert(e.control);
        }
    }
    resolveGroup(viewSelectors, ViewSelectorNames);
    resolveGroup(effectSelectors, EffectSelectorNames);
    resolveGroup(hintSelectors, HintSelectorNames);
    resolveGroup(linkButtons, LinkButtonNames);
    resolveGroup(outputModeButtons, OutputModeButtonNames);
    resolveGroup(factoryModeButtons, FactoryModeButtonNames);
    for (std::size_t sheet = 0; sheet < numberLabels.size(); ++sheet) {
        numberLabels[sheet].clear();
        for (const std::string& name : BandNumberLabelNames(static_cast<int>(sheet)))
            numberLabels[sheet].push_back(dynamic_cast<StyledLabel*>(resolve(name)));
    }
    reverbNumberLabels.clear();
    for (const std::string& name : ReverbBandNumberLabelNames())
        reverbNumberLabels.push_back(dynamic_cast<StyledLabel*>(resolve(name)));
}

void ControlBindings::setControl(Tag tag, Control* control) {
    // Tags outside the page table are ignored.
    if (!PageTable::contains(tag))
        return;
    entries_[static_cast<std::size_t>(pageOf(tag) * SlotsPerPage + slotOf(tag))].control = control;
    // A nullptr empties the slot, but any earlier control stays in primaries_.
    if (control != nullptr)
        primaries_.insert(control);
}

const ControlBindings::Entry& ControlBindings::entry(Tag tag) const {
    // Unknown tags get this empty entry, so every accessor returns nullptr instead of indexing
    // past entries_.
    static const Entry none{};
    if (!PageTable::contains(tag))
        return none;
    return entries_[static_cast<std::size_t>(pageOf(tag) * SlotsPerPage + slotOf(tag))];
}

} // namespace kdsp
