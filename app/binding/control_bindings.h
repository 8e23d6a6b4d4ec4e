#pragma once

#include "app/binding/binding_registry.h"
#include "app/binding/window_controls.h"
#include "app/controls/buttons.h"
#include "app/controls/containers.h"
#include "app/controls/inputs.h"
#include "app/controls/labels.h"

#include <array>
#include <vector>

namespace kdsp {

// The window's bound controls by view tag, as the builders bound them, and
// its controls by what they are for.
class ControlBindings {
public:
    ControlBindings(BindingRegistry& registry, const WindowControls& controls);

    const WindowControls& controls() const { return controls_; }
    BindingRegistry& registry() const { return registry_; }

    // The binding at `tag`, or nullptr; as its class, or nullptr when it is
    // of another kind.
    ControlBinding* binding(Tag tag) const { return registry_.at(tag); }
    template <class B> B* find(Tag tag) const {
        ControlBinding* bound = binding(tag);
        return bound != nullptr ? bound->as<B>() : nullptr;
    }

    // The primary control at `tag`, or nullptr.
    Control* control(Tag tag) const;
    // The text read-out beside it, or nullptr.
    Control* readout(Tag tag) const;
    // The controls of one kind at `tag`, or nullptr.
    Edit* edit(Tag tag) const;
    TrackBar* bar(Tag tag) const; // a bar's, or the gain bar beside an edit
    ComboBox* choice(Tag tag) const;

    // The auxiliary page's gain slots follow the tab shown: the edits of
    // the second tab (or the first) stand for them.
    void pointAuxGains(bool secondTab);

    // Whether `control` is the primary control of some slot.
    bool isPrimary(const Control* control) const { return registry_.isPrimary(control); }

    const std::array<ToolButton*, 13>& viewSelectors;
    const std::array<ToolButton*, 3>& effectSelectors;
    const std::array<ToolButton*, 4>& hintSelectors;
    const std::array<BitmapButton*, 3>& linkButtons;
    const std::array<BitmapButton*, 2>& outputModeButtons;
    const std::array<BitmapButton*, 7>& factoryModeButtons;
    // Band number labels by sheet index; the reverb has its own row.
    const std::array<std::vector<StyledLabel*>, 9>& numberLabels;
    const std::vector<StyledLabel*>& reverbNumberLabels;

private:
    BindingRegistry& registry_;
    const WindowControls& controls_;
};

} // namespace kdsp
