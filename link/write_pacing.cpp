#include "link/write_pacing.h"

#include <cassert>

namespace kdsp {

void WriteQueue::put(Tag tag, std::int32_t value) {
    if (empty())
        write_ = next(write_);
    else if (entries_[write_].tag != tag && next(write_) != read_)
        write_ = next(write_);
    // Otherwise the newest entry is replaced: the same parameter changed
    // again, or the queue is full.
    entries_[write_] = {tag, value};
}

std::vector<QueuedWrite> WriteQueue::waiting() const {
    std::vector<QueuedWrite> writes;
    for (std::size_t i = read_; i != write_;) {
        i = next(i);
        writes.push_back(entries_[i]);
    }
    return writes;
}

QueuedWrite WriteQueue::take() {
    assert(!empty());
    read_ = next(read_);
    return entries_[read_];
}

} // namespace kdsp
