#pragma once

#include "model/edit_history.h"
#include "model/parameter_model.h"

#include <cstdint>
#include <span>

namespace kdsp {

// Told of every commit once the recorder has passed it on.
class CommitWatcher {
public:
    virtual ~CommitWatcher() = default;
    virtual void committed(Tag storeTag, std::int32_t value) = 0;
};

// Sits between the console's commits and the link. Every committed value is
// passed on; the action it belongs to becomes one undo step once the
// caller settles it (after the handler that committed has returned): every
// setting the store holds differently since the last settle, so an
// equaliser reset carries the bands it reset and a channel link the channel
// it copied. Values the console pushes with sending suppressed never come
// here, so refreshes are not recorded.
class CommitRecorder : public CommitSink {
public:
    CommitRecorder(CommitSink& link, EditHistory& history) : link_(link), history_(history) {}

    // The store whose changes are recorded; its present values are taken as
    // seen.
    void watch(PageTable& store);

    // One watcher at most; nullptr stops watching.
    void setWatcher(CommitWatcher* watcher) { watcher_ = watcher; }

    void sendParameter(Tag storeTag, std::int32_t value) override;
    // Whether a commit waits to be settled.
    bool pending() const { return pending_; }
    // Records what the committed action changed as one step at `now`.
    void settle(std::int64_t now);

    // The store changed without a user edit (a download, a load): taken as
    // seen, nothing recorded.
    void resync();
    // A value the box reported for `tag` is taken as seen.
    void absorb(Tag tag);

    // Puts `writes` into the store and passes them on as commits do,
    // recording nothing (undo, redo, an A/B switch).
    void replay(std::span<const ParameterWrite> writes);

    EditHistory& history() { return history_; }

private:
    CommitSink& link_;
    EditHistory& history_;
    CommitWatcher* watcher_ = nullptr;
    PageTable* store_ = nullptr;
    PageTable seen_;
    bool pending_ = false;
};

} // namespace kdsp
