#pragma once

#include "app/binding/control_binding.h"

#include <QHash>
#include <QSet>
#include <memory>
#include <vector>

namespace kdsp {

// The bindings of the window's controls, made by the builders as they make
// the controls and kept by view tag. A sheet's bindings may be added
// whenever the sheet is built; a lookup sees what is bound by then.
class BindingRegistry {
public:
    explicit BindingRegistry(PhaseFaces phaseFaces) : phaseFaces_(std::move(phaseFaces)) {}

    // The faces phase buttons show.
    const PhaseFaces& phaseFaces() const { return phaseFaces_; }

    // Keeps a binding for controls just built; bind() gives it its tags.
    template <class B, class... Args> B& make(Args&&... args) {
        auto binding = std::make_unique<B>(std::forward<Args>(args)...);
        B& made = *binding;
        owned_.push_back(std::move(binding));
        byControl_.insert(&made.control(), &made);
        return made;
    }

    // `binding` stands for view tag `tag` and its controls carry the tag. A
    // binding bound to several tags carries the last.
    void bind(Tag tag, ControlBinding& binding);
    // Points `tag` at `binding` and leaves the tags alone: the auxiliary
    // page's gain slots follow the tab shown.
    void point(Tag tag, ControlBinding& binding);
    // Every binding carries the tag it was last bound to again.
    void retag();

    // The binding at `tag`, or nullptr.
    ControlBinding* at(Tag tag) const { return byTag_.value(tag); }
    // The binding whose primary control is `control`, or nullptr.
    ControlBinding* of(const Control* control) const {
        return byControl_.value(const_cast<Control*>(control));
    }
    // Whether `control` has been the primary control of some tag.
    bool isPrimary(const Control* control) const {
        return primaries_.contains(const_cast<Control*>(control));
    }

    // Every binding, in the order made.
    const std::vector<std::unique_ptr<ControlBinding>>& all() const { return owned_; }

    // Spin buttons step the control at their own tag, which the builder
    // sets.
    void addSpin(SpinButtons& spin) { spins_.push_back(&spin); }
    const std::vector<SpinButtons*>& spins() const { return spins_; }

private:
    PhaseFaces phaseFaces_;
    std::vector<std::unique_ptr<ControlBinding>> owned_;
    QHash<Tag, ControlBinding*> byTag_;
    QHash<Control*, ControlBinding*> byControl_;
    QSet<Control*> primaries_;
    std::vector<SpinButtons*> spins_;
    std::vector<ControlBinding*> bound_; // in the order bound, as often as bound
};

} // namespace kdsp
