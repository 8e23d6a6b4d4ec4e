/*
 * Forwards each commit to the link and tells the watcher, then on settle diffs the watched store
 * against a private copy of what was last seen, recording the differences as one undo step and
 * updating the copy. resync, absorb and replay move the copy forward without recording, so those
 * changes never enter the history.
 */
#include "model/commit_recorder.h"

#include "model/image_diff.h"

namespace kdsp {

void CommitRecorder::watch(PageTable& store) {
    store_ = &store;
    resync();
}

void CommitRecorder::sendParameter(Tag storeTag, std::int32_t value) {
    link_.sendParameter(storeTag, value);
    // Marked pending only while a store is watched, because settle dereferences store_.
    pending_ = store_ != nullptr;
    if (watcher_ != nullptr)
        watcher_->committed(storeTag, value);
}

void CommitRecorder::settle(std::int64_t now) {
    if (!pending_)
        return;
    pending_ = false;
    EditStep step;
    for (const ParameterWrite& write : DifferingWrites(seen_, *store_, ImageScope::Edits)) {
        step.push_back({write.tag, seen_.value(write.tag), write.value});
        seen_.setValue(write.tag, write.value);
    }
    history_.record(std::move(step), now);
}

void CommitRecorder::resync() {
    pending_ = false;
    if (store_ != nullptr)
        seen_ = *store_;
}

void CommitRecorder::absorb(Tag tag) {
    if (store_ != nullptr && PageTable::contains(tag))
        seen_.setValue(tag, store_->value(tag));
}

void CommitRecorder::replay(std::span<const ParameterWrite> writes) {
    if (store_ == nullptr)
        return;
    for (const ParameterWrite& write : writes) {
        store_->setValue(write.tag, write.value);
        seen_.setValue(write.tag, write.value);
        link_.sendParameter(write.tag, write.value);
    }
}

} // namespace kdsp
