#include "link/write_pacer.h"

#include "link/bulk_transfer.h"
#include "link/link_state_texts.h"

#include <algorithm>
#include <vector>

namespace kdsp {

namespace {

Bytes writeFrame(const QueuedWrite& write) {
    return BuildValueFrame(CommandWrite, write.tag, write.value);
}

// The state a write enters once the box has acknowledged it.
LinkState followUpOf(Tag tag) {
    switch (tag) {
    case command::SystemModeRecall:
        return LinkState::Loading;
    case command::HintModeRecall:
        return LinkState::LoadingHintPages;
    case command::SystemModeStore:
        return LinkState::SystemModeStored;
    case command::HintModeStore:
        return LinkState::HintModeStored;
    default:
        return LinkState::None;
    }
}

bool isRecall(LinkState followUp) {
    return followUp == LinkState::Loading || followUp == LinkState::LoadingHintPages;
}

} // namespace

void WritePacer::sendParameter(Tag storeTag, std::int32_t value) {
    if (!link_.online())
        return;
    pollTicks_ = 0;
    // Behind a quiet gap or a confirmed command whose follow-up has yet to
    // run, a write waits its turn like any other.
    if (!acknowledged_ || !queue_.empty() || pendingCommand_ || quietTicks_ > 0 ||
        followUp_ != LinkState::None) {
        queue_.put(storeTag, value);
        // Edits made behind a recall would reach the box after the mode it
        // loads, and the console would show the mode: none are taken.
        if (isRecall(followUpOf(storeTag)))
            link_.recallSent();
        return;
    }
    queue_.rewind();
    queue_.put(storeTag, value);
    // The write goes out from here rather than through sendWrite: an edit
    // reaches the transport in as few steps as can be followed.
    const QueuedWrite write = queue_.take();
    const LinkState followUp = followUpSent(write.tag);
    sendAwaited(writeFrame(write), followUp, Sent::Write);
}

LinkState WritePacer::followUpSent(Tag tag) {
    // A recall or store is confirmed however it left: queued or at once.
    const LinkState followUp = followUpOf(tag);
    if (isRecall(followUp))
        link_.recallSent();
    return followUp;
}

void WritePacer::sendWrite(const QueuedWrite& write) {
    const LinkState followUp = followUpSent(write.tag);
    sendAwaited(writeFrame(write), followUp, Sent::Write);
}

void WritePacer::sendConfirmed(Tag address, std::string_view text, LinkState followUp) {
    pendingCommand_ =
        PendingCommand{BuildTextCommand(address, text), {address, std::string(text), followUp}};
    sendPendingCommand();
}

void WritePacer::sendPendingCommand() {
    // Behind every write already made, so one acknowledge answers one request.
    if (!pendingCommand_ || !acknowledged_ || !queue_.empty() || quietTicks_ > 0)
        return;
    PendingCommand command = std::move(*pendingCommand_);
    pendingCommand_.reset();
    // Only the command on its way awaits the box's word: one sent earlier
    // and still unconfirmed keeps its own text until it is answered.
    textOnConfirm_ = std::move(command.text);
    sendAwaited(command.frame, textOnConfirm_->followUp, Sent::Command);
}

void WritePacer::sendAwaited(Bytes frame, LinkState followUp, Sent kind) {
    followUp_ = followUp;
    link_.channel().send(frame, frameKind(kind));
    acknowledged_ = false;
    startSilenceClock();
    // The box may take a while to load or store a whole mode.
    const int wait = followUp != LinkState::None || kind == Sent::Command
                         ? CommandAckWaitTicks
                         : link_.channel().writeAckWaitTicks();
    unanswered_ = Unanswered{std::move(frame), kind, wait, 0, 0, 0};
}

void WritePacer::answered() {
    acknowledged_ = true;
    if (unanswered_ && unanswered_->resends > 0) {
        const int took = unanswered_->sinceFirstSend;
        quietLength_ = took + took / 2 + 2;
        quietTicks_ = quietLength_;
        quietRestarts_ = 0;
    } else if (!unanswered_ && quietTicks_ > 0) {
        answerDuringQuiet();
    }
    unanswered_.reset();
    silenceClockRunning_ = false;
}

void WritePacer::startSilenceClock() {
    if (!silenceClockRunning_) {
        silenceClockRunning_ = true;
        silentTicks_ = 0;
    }
}

void WritePacer::forgetPendingWork() {
    followUp_ = LinkState::None;
    pendingCommand_.reset();
    unanswered_.reset();
    silenceClockRunning_ = false;
    quietTicks_ = 0;
    textOnConfirm_.reset();
    deferredUpload_.reset();
}

void WritePacer::answerDuringQuiet() {
    // Swallowed: it answers a copy of the write already confirmed.
    quietTicks_ = quietLength_;
    ++quietRestarts_;
}

int WritePacer::unsentChanges() const {
    int count = 0;
    // A mode command has a message of its own.
    for (const QueuedWrite& write : queue_.waiting())
        if (followUpOf(write.tag) == LinkState::None)
            ++count;
    return count;
}

int WritePacer::unconfirmedChanges() const {
    return unanswered_ && unanswered_->kind == Sent::Write && followUp_ == LinkState::None ? 1 : 0;
}

void WritePacer::showCommandFailures() {
    // A command the box confirmed just before the link went is done, though
    // its follow-up never ran: the user hears that it worked.
    if (acknowledged_ && !unanswered_ && followUp_ != LinkState::None) {
        confirmText(followUp_);
        if (followUp_ == LinkState::SystemModeStored || followUp_ == LinkState::HintModeStored)
            link_.showPrompt(SaveSuccessMessage.chinese, SaveSuccessMessage.english);
        if (followUp_ == LinkState::PasswordChanged)
            link_.showPrompt(PasswordChangedMessage.chinese, PasswordChangedMessage.english);
    }
    // Every mode command or password change the box never confirmed, sent
    // or still waiting its turn, says so in its own words.
    std::vector<LinkState> failed;
    if (unanswered_ && followUp_ != LinkState::None)
        failed.push_back(followUp_);
    for (const QueuedWrite& write : queue_.waiting())
        if (const LinkState followUp = followUpOf(write.tag); followUp != LinkState::None)
            failed.push_back(followUp);
    if (pendingCommand_)
        failed.push_back(pendingCommand_->text.followUp);
    std::vector<std::string> shown;
    for (const LinkState followUp : failed) {
        const Bilingual text = ConfirmationFailedMessage(followUp);
        if (text.english.empty() || std::ranges::find(shown, text.english) != shown.end())
            continue;
        shown.push_back(text.english);
        link_.showPrompt(text.chinese, text.english);
    }
}

bool WritePacer::resendUnanswered() {
    if (acknowledged_ || !unanswered_)
        return true;
    ++unanswered_->sinceFirstSend;
    if (++unanswered_->ticks < unanswered_->waitTicks)
        return true;
    if (unanswered_->resends == MaxWriteResends) {
        link_.lose();
        return false;
    }
    // A write sets a value, so sending it again is harmless.
    ++unanswered_->resends;
    unanswered_->ticks = 0;
    link_.channel().send(unanswered_->frame, frameKind(unanswered_->kind));
    return true;
}

void WritePacer::tick() {
    if (pollTicks_ > PollPeriodTicks)
        pollTicks_ = PollPeriodTicks;
    else
        ++pollTicks_;

    // Five seconds without a word from the box lose the link, whatever the
    // user does meanwhile.
    if (silenceClockRunning_ && ++silentTicks_ >= SilentTicksUntilLost) {
        link_.lose();
        return;
    }
    if (!resendUnanswered())
        return;
    if (quietTicks_ > 0) {
        if (quietRestarts_ > BulkTransfer::MaxQuietRestarts) {
            // A box that keeps answering what nobody asked is not trusted
            // with the next write.
            link_.lose();
            return;
        }
        --quietTicks_;
        return;
    }

    if (acknowledged_ && followUp_ != LinkState::None) {
        enterFollowUp();
        if (!link_.pacingRunning())
            return;
    }

    if (deferredUpload_ && link_.online() && quiet()) {
        const LinkState upload = *deferredUpload_;
        deferredUpload_.reset();
        link_.enterState(upload);
        return;
    }
    if (acknowledged_ && !queue_.empty()) {
        missedPolls_ = 0;
        pollTicks_ = 0;
        sendWrite(queue_.take());
    }
    sendPendingCommand();

    if (link_.online() && pollTicks_ == PollPeriodTicks)
        poll();
}

void WritePacer::enterFollowUp() {
    // Cleared before the entry, which may show a modal message.
    const LinkState state = followUp_;
    followUp_ = LinkState::None;
    missedPolls_ = 0;
    pollTicks_ = 0;
    confirmText(state);
    link_.enterState(state);
}

void WritePacer::confirmText(LinkState followUp) {
    // A recall's follow-up may come while a store waits its turn: only the
    // command's own confirmation counts.
    if (!textOnConfirm_ || textOnConfirm_->followUp != followUp)
        return;
    const ConfirmedText confirmed = std::move(*textOnConfirm_);
    textOnConfirm_.reset();
    link_.commandConfirmed(confirmed.address, confirmed.text);
}

void WritePacer::poll() {
    pollTicks_ = 0;
    ++missedPolls_;
    const Bytes frame =
        BuildValueFrame(CommandRead, command::BlockRequest, command::StatusPollValue);
    if (acknowledged_) {
        acknowledged_ = false;
        missedPolls_ = 0;
        link_.channel().send(frame, FrameKind::Value);
        startSilenceClock();
    } else if (missedPolls_ % 2 == 0 && queue_.empty() && !unanswered_) {
        // Never while a write or command waits: the box's answer to the
        // poll would pass for its acknowledge.
        link_.channel().send(frame, FrameKind::Value);
    }
}

} // namespace kdsp
