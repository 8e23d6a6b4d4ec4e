#pragma once

#include "link/frame_channel.h"
#include "link/link_states.h"
#include "link/write_pacing.h"
#include "model/parameter_model.h"

#include <optional>
#include <string>

namespace kdsp {

// What the pacer needs from the link around it.
class PacedLink {
public:
    virtual ~PacedLink() = default;
    virtual bool online() const = 0;
    virtual bool pacingRunning() const = 0;
    virtual FrameChannel& channel() = 0;
    // A recall went out: the console waits, taking no edits, for its reload.
    virtual void recallSent() = 0;
    // The box's silence or its stray answers lose the link.
    virtual void lose() = 0;
    virtual bool enterState(LinkState state) = 0;
    virtual void showPrompt(std::string_view chinese, std::string_view english) = 0;
    // The box confirmed a text command (a new device password, a mode
    // stored under a name): what it holds may change only now.
    virtual void commandConfirmed(Tag address, const std::string& text) = 0;
};

// Single writes and confirmed commands, one awaiting the box's acknowledge
// at a time, and the keep-alive poll: everything the pacing timer drives.
class WritePacer : public CommitSink {
public:
    explicit WritePacer(PacedLink& link) : link_(link) {}

    // A committed change: dropped while the link is not online, else sent
    // at once when the box has answered the last write, queued otherwise.
    void sendParameter(Tag storeTag, std::int32_t value) override;
    // A text command the box must confirm before `followUp` is entered.
    void sendConfirmed(Tag address, std::string_view text, LinkState followUp);
    // The box answered: an acknowledge or a status reply.
    void answered();
    // One pacing tick; the caller has checked that the timer runs.
    void tick();

    // Nothing awaits the box's answer, and no answer is owed.
    bool quiet() const {
        return !unanswered_ && !pendingCommand_ && followUp_ == LinkState::None && quietTicks_ == 0;
    }
    // Every write and command handed over has gone out and been answered.
    bool drained() const {
        return acknowledged_ && !unanswered_ && !pendingCommand_ && queue_.empty() &&
               !deferredUpload_;
    }
    // Something the box has yet to answer or confirm.
    bool awaitingBox() const {
        return followUp_ != LinkState::None || unanswered_ || pendingCommand_;
    }
    // An upload asked for while the link was not quiet: it starts once it is.
    void deferUpload(LinkState upload) { deferredUpload_ = upload; }
    // Follow-ups, the pending command and the unanswered write die with the link.
    void forgetPendingWork();
    void clearQueue() { queue_.clear(); }
    void restartPolling() { missedPolls_ = 0; }
    // What a lost link leaves undone, each said once in its own words.
    void showCommandFailures();

    bool acknowledged() const { return acknowledged_; }
    LinkState followUp() const { return followUp_; }
    std::size_t queuedWrites() const { return queue_.size(); }
    // Parameter changes the box never got: still queued.
    int unsentChanges() const;
    // A change sent but not acknowledged: the box may or may not have it.
    int unconfirmedChanges() const;

private:
    enum class Sent { Write, Command };
    // The write or command the box has yet to acknowledge.
    struct Unanswered {
        Bytes frame;
        Sent kind = Sent::Write;
        int waitTicks = 0;
        int ticks = 0;
        int resends = 0;
        int sinceFirstSend = 0;
    };
    // A text command and what confirms it.
    struct ConfirmedText {
        Tag address;
        std::string text;
        LinkState followUp = LinkState::None;
    };
    // A confirmed command waiting for the writes made before it.
    struct PendingCommand {
        Bytes frame;
        ConfirmedText text;
    };

    // The state `tag`'s write enters once acknowledged; a recall tells the
    // link that it went out.
    LinkState followUpSent(Tag tag);
    void sendWrite(const QueuedWrite& write);
    void sendPendingCommand();
    void sendAwaited(Bytes frame, LinkState followUp, Sent kind);
    static FrameKind frameKind(Sent kind) {
        return kind == Sent::Write ? FrameKind::Value : FrameKind::Block;
    }
    bool resendUnanswered();
    void startSilenceClock();
    void answerDuringQuiet();
    void poll();
    void enterFollowUp();
    void confirmText(LinkState followUp);

    PacedLink& link_;
    WriteQueue queue_;
    bool acknowledged_ = false;
    LinkState followUp_ = LinkState::None;
    std::optional<Unanswered> unanswered_;
    std::optional<PendingCommand> pendingCommand_;
    bool silenceClockRunning_ = false;
    int silentTicks_ = 0;
    // After an acknowledge to a write sent more than once, nothing goes out
    // until the box has been quiet this long, so that an acknowledge it still
    // owes is not taken for the next write's.
    int quietLength_ = 0;
    int quietTicks_ = 0;
    int quietRestarts_ = 0;
    // The text command on its way, until the box confirms it.
    std::optional<ConfirmedText> textOnConfirm_;
    std::optional<LinkState> deferredUpload_;
    int pollTicks_ = 0;
    int missedPolls_ = 0;
};

} // namespace kdsp
