#pragma once

#include "model/addresses.h"
#include "model/edit_history.h"

#include <cstdint>
#include <span>

namespace kdsp {

// What ringing out the microphones changes in the console and how.
class FeedbackEdits {
public:
    virtual ~FeedbackEdits() = default;

    virtual std::int32_t value(Tag storeTag) const = 0;
    // A change the user keeps (a cut): sent as edits are, one undo step.
    virtual void keep(std::span<const ParameterWrite> writes) = 0;
    // A value moved and put back (the volume): sent as edits are, no undo
    // step.
    virtual void pass(Tag storeTag, std::int32_t value) = 0;
    // Whether edits reach the box now: linked, and the console not busy
    // with the box or locked.
    virtual bool reachBox() const = 0;
};

} // namespace kdsp
