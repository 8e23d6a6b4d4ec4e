#include "link/write_pacing.h"

#include "link/link_engine.h"
#include "link/link_state_texts.h"

#include <algorithm>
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

// The engine's write path and keep-alive.

namespace {

Bytes writeFrame(const QueuedWrite& write) {
    return BuildValueFrame(CommandWrite, write.tag, write.value);
}

// The state a write enters once the box has acknowledged it, 0 for none.
int followUpOf(Tag tag) {
    switch (tag) {
    case command::SystemModeRecall:
        return link_state::Loading;
    case command::HintModeRecall:
        return link_state::LoadingHintPages;
    case command::SystemModeStore:
        return link_state::SystemModeStored;
    case command::HintModeStore:
        return link_state::HintModeStored;
    default:
        return 0;
    }
}

bool isRecall(int followUp) {
    return followUp == link_state::Loading || followUp == link_state::LoadingHintPages;
}

} // namespace

void LinkEngine::sendParameter(Tag storeTag, std::int32_t value) {
    if (!online_)
        return;
    pollTicks_ = 0;
    // Behind a quiet gap or a confirmed command whose follow-up has yet to
    // run, a write waits its turn like any other.
    if (!acknowledged_ || !queue_.empty() || pendingCommand_ || quietTicks_ > 0 || followUp_ != 0) {
        queue_.put(storeTag, value);
        // Edits made behind a recall would reach the box after the mode it
        // loads, and the console would show the mode: none are taken.
        if (isRecall(followUpOf(storeTag))) {
            showStatusText(LoadingStatus.chinese, LoadingStatus.english);
            awaitAcknowledgement();
        }
        return;
    }
    queue_.rewind();
    queue_.put(storeTag, value);
    sendWrite(queue_.take());
}

void LinkEngine::sendWrite(const QueuedWrite& write) {
    // A recall or store is confirmed however it left: queued or at once.
    const int followUp = followUpOf(write.tag);
    if (isRecall(followUp)) {
        showStatusText(LoadingStatus.chinese, LoadingStatus.english);
        awaitAcknowledgement();
    }
    sendAwaited(writeFrame(write), followUp, Sent::Write);
}

void LinkEngine::sendConfirmedCommand(Tag address, std::string_view text, int followUp) {
    if (address == command::DevicePassword)
        passwordOnConfirm_ = std::string(text);
    pendingCommand_ = PendingCommand{BuildTextCommand(address, text), followUp};
    sendPendingCommand();
}

void LinkEngine::sendPendingCommand() {
    // Behind every write already made, so one acknowledge answers one request.
    if (!pendingCommand_ || !acknowledged_ || !queue_.empty() || quietTicks_ > 0)
        return;
    const PendingCommand command = std::move(*pendingCommand_);
    pendingCommand_.reset();
    sendAwaited(command.frame, command.followUp, Sent::Command);
}

void LinkEngine::sendAwaited(Bytes frame, int followUp, Sent kind) {
    followUp_ = followUp;
    if (kind == Sent::Write)
        sendValueFrame(frame);
    else
        sendBlockFrame(frame);
    acknowledged_ = false;
    startSilenceClock();
    // The box may take a while to load or store a whole mode.
    const int wait = followUp != 0 || kind == Sent::Command ? CommandAckWaitTicks
                     : transport_ == Transport::Tcp         ? TcpWriteAckWaitTicks
                                                            : WriteAckWaitTicks;
    unanswered_ = Unanswered{std::move(frame), kind, wait, 0, 0, 0};
}

void LinkEngine::awaitAcknowledgement() {
    online_ = false;
    missedPolls_ = 0;
    host_.setBusy(true);
}

void LinkEngine::startSilenceClock() {
    if (!silenceClockRunning_) {
        silenceClockRunning_ = true;
        silentTicks_ = 0;
    }
}

void LinkEngine::forgetPendingWork() {
    followUp_ = 0;
    pendingCommand_.reset();
    unanswered_.reset();
    silenceClockRunning_ = false;
    quietTicks_ = 0;
    passwordOnConfirm_.reset();
    deferredUpload_.reset();
}

void LinkEngine::answerDuringQuiet() {
    // Swallowed: it answers a copy of the write already confirmed.
    quietTicks_ = quietLength_;
    ++quietRestarts_;
}

int LinkEngine::unsentChanges() const {
    int count = 0;
    // A mode command has a message of its own.
    for (const QueuedWrite& write : queue_.waiting())
        if (followUpOf(write.tag) == 0)
            ++count;
    return count;
}

int LinkEngine::unconfirmedChanges() const {
    return unanswered_ && unanswered_->kind == Sent::Write && followUp_ == 0 ? 1 : 0;
}

void LinkEngine::showCommandFailures() {
    // A command the box confirmed just before the link went is done, though
    // its follow-up never ran: the user hears that it worked.
    if (acknowledged_ && !unanswered_ && followUp_ != 0) {
        if (followUp_ == link_state::SystemModeStored || followUp_ == link_state::HintModeStored)
            host_.showPrompt(SaveSuccessMessage.chinese, SaveSuccessMessage.english);
        if (followUp_ == link_state::PasswordChanged) {
            if (passwordOnConfirm_)
                texts_.devicePassword = *passwordOnConfirm_;
            host_.showPrompt(PasswordChangedMessage.chinese, PasswordChangedMessage.english);
        }
    }
    // Every mode command or password change the box never confirmed, sent
    // or still waiting its turn, says so in its own words.
    std::vector<int> failed;
    if (unanswered_ && followUp_ != 0)
        failed.push_back(followUp_);
    for (const QueuedWrite& write : queue_.waiting())
        if (const int followUp = followUpOf(write.tag); followUp != 0)
            failed.push_back(followUp);
    if (pendingCommand_)
        failed.push_back(pendingCommand_->followUp);
    std::vector<std::string_view> shown;
    for (const int followUp : failed) {
        const LinkText text = ConfirmationFailedMessage(followUp);
        if (text.english.empty() || std::ranges::find(shown, text.english) != shown.end())
            continue;
        shown.push_back(text.english);
        host_.showPrompt(text.chinese, text.english);
    }
}

bool LinkEngine::resendUnanswered() {
    if (acknowledged_ || !unanswered_)
        return true;
    ++unanswered_->sinceFirstSend;
    if (++unanswered_->ticks < unanswered_->waitTicks)
        return true;
    if (unanswered_->resends == MaxWriteResends) {
        stopTimer(LinkTimer::Pacing);
        enterState(link_state::LinkLost);
        return false;
    }
    // A write sets a value, so sending it again is harmless.
    ++unanswered_->resends;
    unanswered_->ticks = 0;
    if (unanswered_->kind == Sent::Write)
        sendValueFrame(unanswered_->frame);
    else
        sendBlockFrame(unanswered_->frame);
    return true;
}

void LinkEngine::pacingTick() {
    if (!timerRunning(LinkTimer::Pacing))
        return;
    if (pollTicks_ > PollPeriodTicks)
        pollTicks_ = PollPeriodTicks;
    else
        ++pollTicks_;

    // Five seconds without a word from the box lose the link, whatever the
    // user does meanwhile.
    if (silenceClockRunning_ && ++silentTicks_ >= SilentTicksUntilLost) {
        stopTimer(LinkTimer::Pacing);
        enterState(link_state::LinkLost);
        return;
    }
    if (!resendUnanswered())
        return;
    if (quietTicks_ > 0) {
        if (quietRestarts_ > BulkTransfer::MaxQuietRestarts) {
            // A box that keeps answering what nobody asked is not trusted
            // with the next write.
            stopTimer(LinkTimer::Pacing);
            enterState(link_state::LinkLost);
            return;
        }
        --quietTicks_;
        return;
    }

    if (acknowledged_ && followUp_ != 0) {
        // Cleared before the entry, which may show a modal message.
        const int state = followUp_;
        followUp_ = 0;
        missedPolls_ = 0;
        pollTicks_ = 0;
        if (state == link_state::PasswordChanged && passwordOnConfirm_) {
            texts_.devicePassword = *passwordOnConfirm_;
            passwordOnConfirm_.reset();
        }
        enterState(state);
        if (!timerRunning(LinkTimer::Pacing))
            return;
    }

    if (deferredUpload_ && online_ && linkQuiet()) {
        const int upload = *deferredUpload_;
        deferredUpload_.reset();
        enterState(upload);
        return;
    }
    if (acknowledged_ && !queue_.empty()) {
        missedPolls_ = 0;
        pollTicks_ = 0;
        sendWrite(queue_.take());
    }
    sendPendingCommand();

    if (online_ && pollTicks_ == PollPeriodTicks) {
        pollTicks_ = 0;
        ++missedPolls_;
        const Bytes poll =
            BuildValueFrame(CommandRead, command::BlockRequest, command::StatusPollValue);
        if (acknowledged_) {
            acknowledged_ = false;
            missedPolls_ = 0;
            sendValueFrame(poll);
            startSilenceClock();
        } else if (missedPolls_ % 2 == 0 && queue_.empty() && !unanswered_) {
            // Never while a write or command waits: the box's answer to the
            // poll would pass for its acknowledge.
            sendValueFrame(poll);
        }
    }
}

} // namespace kdsp
