/*
 * Looks up the window's controls by view tag through the registry, narrowing each binding to the
 * kind asked for. It also repoints the auxiliary page's gain tags at the edits of the tab shown.
 * The selector and label fields are references into the WindowControls groups, so they see the
 * same arrays.
 */
#include "app/binding/control_bindings.h"

#include "model/page_catalogue.h"

namespace kdsp {

ControlBindings::ControlBindings(BindingRegistry& registry, const WindowControls& controls)
    : viewSelectors(controls.groups.viewSelectors),
      effectSelectors(controls.groups.effectSelectors),
      hintSelectors(controls.groups.hintSelectors), linkButtons(controls.groups.linkButtons),
      outputModeButtons(controls.groups.outputModeButtons),
      factoryModeButtons(controls.groups.factoryModeButtons),
      numberLabels(controls.groups.numberLabels),
      reverbNumberLabels(controls.groups.reverbNumberLabels), registry_(registry),
      controls_(controls) {}

Control* ControlBindings::control(Tag tag) const {
    ControlBinding* bound = binding(tag);
    return bound != nullptr ? &bound->control() : nullptr;
}

// Only bar and edit bindings have a read-out; any other kind gives nullptr.
Control* ControlBindings::readout(Tag tag) const {
    if (const auto* bar = find<BarBinding>(tag))
        return bar->readout();
    if (const auto* edit = find<EditBinding>(tag))
        return edit->readout();
    return nullptr;
}

Edit* ControlBindings::edit(Tag tag) const {
    const auto* bound = find<EditBinding>(tag);
    return bound != nullptr ? &bound->edit() : nullptr;
}

// An edit's gain bar counts as the bar at its tag, so moveBar finds a bar for either kind.
TrackBar* ControlBindings::bar(Tag tag) const {
    if (const auto* bound = find<BarBinding>(tag))
        return &bound->bar();
    if (const auto* bound = find<EditBinding>(tag))
        return bound->gainBar();
    return nullptr;
}

ComboBox* ControlBindings::choice(Tag tag) const {
    const auto* bound = find<ChoiceBinding>(tag);
    return bound != nullptr ? &bound->box() : nullptr;
}

void ControlBindings::pointAuxGains(bool secondTab) {
    // Both tabs map onto the same aux tags. For example, with secondTab set, band 2 of
    // auxGainEdits[1] answers for bandSlot(PageAux, 2) + BandGain.
    const auto& edits = controls_.pages.auxGainEdits[secondTab ? 1 : 0];
    for (std::size_t band = 0; band < edits.size(); ++band) {
        // Edits without a binding are skipped. point() leaves the controls' own tags as they are,
        // so only lookups by tag change.
        if (ControlBinding* edit = registry_.of(edits[band]))
            registry_.point(makeTag(PageAux, bandSlot(PageAux, static_cast<int>(band)) + BandGain),
                            *edit);
    }
}

} // namespace kdsp
