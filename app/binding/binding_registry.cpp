/*
 * Keeps bindings by view tag and by primary control, and reapplies their last tags on demand.
 */
#include "app/binding/binding_registry.h"

namespace kdsp {

void BindingRegistry::bind(Tag tag, ControlBinding& binding) {
    point(tag, binding);
    binding.setTag(tag);
    bound_.push_back(&binding);
}

void BindingRegistry::point(Tag tag, ControlBinding& binding) {
    byTag_.insert(tag, &binding);
    primaries_.insert(&binding.control());
}

// Repeated entries in bound_ are harmless: each pass applies the same stored tag.
void BindingRegistry::retag() {
    for (ControlBinding* binding : bound_)
        binding->setTag(binding->tag());
}

} // namespace kdsp
