#pragma once

#include "model/page_catalogue.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace kdsp {

// A value to put at a store address.
struct ParameterWrite {
    Tag tag = 0;
    std::int32_t value = 0;
    friend bool operator==(const ParameterWrite&, const ParameterWrite&) = default;
};

// One store address a user action changed.
struct ParameterChange {
    Tag tag = 0;
    std::int32_t before = 0;
    std::int32_t after = 0;
    friend bool operator==(const ParameterChange&, const ParameterChange&) = default;
};

// Everything one user action changed (an edit, an equaliser reset with the
// bands it reset, a channel link with the channel it copied).
using EditStep = std::vector<ParameterChange>;

// The user's edits as undo and redo steps. Time is the caller's tick count.
//
// One drag is one step: a step changing exactly one address joins the
// previous step when that step also changed exactly that address, nothing
// came between (no undo, redo or seal) and at most `quietTicks` passed since
// the previous change. A step that ends where it began is dropped.
class EditHistory {
public:
    static constexpr std::int64_t DefaultQuietTicks = 10;
    static constexpr std::size_t DefaultLimit = 1000;

    explicit EditHistory(std::int64_t quietTicks = DefaultQuietTicks,
                         std::size_t limit = DefaultLimit)
        : quietTicks_(quietTicks), limit_(limit) {}

    // A new step forgets everything that could be redone. Changes that
    // leave their address as it was are left out.
    void record(EditStep step, std::int64_t now);

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    // The writes that take the image back (each address's before value,
    // last change first); empty when there is nothing to undo.
    std::vector<ParameterWrite> undo();
    // The writes that do the last undone step again; empty when none.
    std::vector<ParameterWrite> redo();

    // The next change starts a step of its own.
    void seal() { open_ = false; }
    // A recall, load or download: the image is no longer the one the steps
    // were made on.
    void clear();

private:
    bool joinsOpenStep(const EditStep& step, std::int64_t now) const;

    std::int64_t quietTicks_;
    std::size_t limit_;
    std::deque<EditStep> done_;
    std::vector<EditStep> undone_;
    bool open_ = false;
    std::int64_t lastChange_ = 0;
};

} // namespace kdsp
