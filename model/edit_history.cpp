/*
 * Keeps done and undone stacks of parameter-change steps. record drops no-op changes, clears redo,
 * and either merges a lone change into the open previous step or appends a new step, dropping the
 * oldest past the limit. undo and redo move one step between the stacks and return the writes the
 * caller must apply.
 */
#include "model/edit_history.h"

#include <algorithm>

namespace kdsp {

namespace {

bool unchanged(const ParameterChange& change) {
    return change.before == change.after;
}

} // namespace

// With a quiet time of 10 ticks, single changes to one tag at ticks 100 and 110 join, while
// changes at 100 and 111 do not.
bool EditHistory::joinsOpenStep(const EditStep& step, std::int64_t now) const {
    if (!open_ || done_.empty() || step.size() != 1)
        return false;
    const EditStep& last = done_.back();
    return last.size() == 1 && last.front().tag == step.front().tag &&
           now - lastChange_ <= quietTicks_;
}

void EditHistory::record(EditStep step, std::int64_t now) {
    std::erase_if(step, unchanged);
    if (step.empty())
        return;
    undone_.clear();
    if (joinsOpenStep(step, now)) {
        // The merged change keeps its first before value and takes the newest after; a drag that
        // returns to its start removes the step and closes it, so the next change starts fresh.
        done_.back().front().after = step.front().after;
        if (unchanged(done_.back().front())) {
            done_.pop_back();
            open_ = false;
            return;
        }
    } else {
        done_.push_back(std::move(step));
        if (done_.size() > limit_)
            done_.pop_front();
    }
    open_ = true;
    lastChange_ = now;
}

std::vector<ParameterWrite> EditHistory::undo() {
    open_ = false;
    if (done_.empty())
        return {};
    EditStep step = std::move(done_.back());
    done_.pop_back();
    std::vector<ParameterWrite> writes;
    // Reverse order, so if a step lists a tag more than once, the earliest before value is written
    // last and wins.
    for (auto change = step.rbegin(); change != step.rend(); ++change)
        writes.push_back({change->tag, change->before});
    undone_.push_back(std::move(step));
    return writes;
}

std::vector<ParameterWrite> EditHistory::redo() {
    open_ = false;
    if (undone_.empty())
        return {};
    EditStep step = std::move(undone_.back());
    undone_.pop_back();
    std::vector<ParameterWrite> writes;
    for (const ParameterChange& change : step)
        writes.push_back({change.tag, change.after});
    done_.push_back(std::move(step));
    return writes;
}

void EditHistory::clear() {
    done_.clear();
    undone_.clear();
    open_ = false;
}

} // namespace kdsp
