/*
 * Tracks what the box is believed to hold against the console's store, and what becomes of changes
 * the box never received. box_ follows the store once the link is online, idle and fully
 * acknowledged. busyChanged snapshots the store when busy work starts with unsent changes.
 * transferArrived compares that snapshot with box_ to find changes a download overwrote. If the
 * user chooses Send, it writes them back into the store and keeps them for upload(). upload()
 * sends them as a full upload, or as single switch writes when only system switches changed.
 */
#include "app/workflows/unsent_changes.h"

#include "link/link_engine.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kdsp {

UnsentChoice AskAboutUnsent(Prompter& prompter, Language language, bool beforeLink) {
    const bool chinese = language == Language::Chinese;
    const std::string_view caption = chinese ? "提示" : "Confirm";
    const std::string_view text =
        beforeLink ? (chinese ? "控制台有设备尚未收到的修改。联机后把它们发送到设备，"
                                "还是放弃它们并读取设备的参数?"
                              : "The console holds changes the box has not received. Send them "
                                "to the box once linked, or discard them and read the box's "
                                "settings?")
                   : (chinese ? "已读取设备的参数，但控制台有设备尚未收到的修改。"
                                "把它们发送到设备，还是放弃它们?"
                              : "The box's settings have been read, but the console held changes "
                                "the box had not received. Send them to the box, or discard "
                                "them?");
    const std::string_view send = chinese ? "发送到设备" : "Send to box";
    const std::string_view discard = chinese ? "放弃修改" : "Discard";
    const std::string_view cancel = chinese ? "取消" : "Cancel";
    if (beforeLink) {
        const std::array buttons{send, discard, cancel};
        const std::size_t chosen = prompter.choose(caption, text, buttons);
        // With three buttons, index 0 is Send, 1 is Discard, and any other index counts as Cancel.
        return chosen == 0 ? UnsentChoice::Send
                           : (chosen == 1 ? UnsentChoice::Discard : UnsentChoice::Cancel);
    }
    const std::array buttons{send, discard};
    // After a download there is no Cancel: any index other than 0 discards.
    return prompter.choose(caption, text, buttons) == 0 ? UnsentChoice::Send
                                                        : UnsentChoice::Discard;
}

UnsentChanges::UnsentChanges(LinkEngine& engine, PageTable& store, Prompter& prompter)
    : engine_(engine), store_(store), prompter_(prompter), box_(store) {}

bool UnsentChanges::any() const {
    // Only the Edits scope counts, so a change taken back to the box's value leaves nothing
    // unsent.
    return !DifferingWrites(box_, store_, ImageScope::Edits).empty();
}

bool UnsentChanges::mayLink(Language language) {
    // Online, the link carries changes itself; with nothing unsent there is nothing to ask.
    if (engine_.online() || !any())
        return true;
    const UnsentChoice choice = AskAboutUnsent(prompter_, language, true);
    if (choice == UnsentChoice::Cancel)
        return false;
    // The answer is kept for transferArrived, so the user is not asked twice.
    choice_ = choice;
    return true;
}

void UnsentChanges::linkTicked() {
    const bool transferring = engine_.transferRunning();
    if (engine_.online()) {
        // Every write acknowledged: the box holds the console's image.
        if (!transferring && !uploading_ && kept_.empty() && engine_.unsentChanges() == 0)
            box_ = store_;
        return;
    }
    // Off line with no transfer and no search timer, the attempt is over. Dropping the snapshot
    // and the choice keeps a later download from acting on them.
    if (!transferring && !engine_.timerRunning(LinkTimer::Search)) {
        // The link attempt is over; what was unsent stays so.
        before_.reset();
        choice_.reset();
        kept_.clear();
        uploading_ = false;
    }
}

void UnsentChanges::busyChanged(bool busy) {
    if (busy && !before_ && any())
        before_ = store_;
}

UnsentChanges::Arrival UnsentChanges::transferArrived(Language language) {
    // exchange both tests and clears uploading_, so an upload's arrival is handled once.
    if (std::exchange(uploading_, false)) {
        before_.reset();
        // The box has the pages; the system switches it has yet to receive.
        PageTable box = store_;
        for (const ParameterWrite& write : kept_) {
            // For system-page writes box_ still holds the box's old value, which the new box_
            // keeps until sendSwitches writes them.
            if (pageOf(write.tag) == PageSystem)
                box.setValue(write.tag, box_.value(write.tag));
        }
        box_ = box;
        return Arrival::Sent;
    }
    const std::optional<PageTable> before = std::exchange(before_, std::nullopt);
    const std::optional<UnsentChoice> choice = std::exchange(choice_, std::nullopt);
    std::vector<ParameterWrite> overwritten;
    if (before) {
        // A write counts as overwritten only where the snapshot differed from the box and the
        // download left another value. Example: a slot edited to 5 while the box held 3 and
        // downloaded back as 3 is overwritten. If the download brought 5, nothing is needed.
        for (const ParameterWrite& write : DifferingWrites(box_, *before, ImageScope::Edits)) {
            if (store_.value(write.tag) != write.value)
                overwritten.push_back(write);
        }
    }
    // The download has made store_ the box's image, so box_ follows it before any change is put
    // back.
    box_ = store_;
    if (overwritten.empty())
        return Arrival::Replaced;
    // A choice made at the Link button answers without a second prompt.
    const UnsentChoice answer = choice ? *choice : AskAboutUnsent(prompter_, language, false);
    if (answer != UnsentChoice::Send)
        return Arrival::Replaced;
    for (const ParameterWrite& write : overwritten)
        store_.setValue(write.tag, write.value);
    // kept_ holds the put-back writes until upload() or sendSwitches() takes them.
    kept_ = std::move(overwritten);
    return Arrival::ChangesKept;
}

void UnsentChanges::upload() {
    if (kept_.empty() || !engine_.online())
        return;
    // Any put-back write outside the system page needs a full upload; switches alone go as single
    // writes.
    const bool pages = std::any_of(kept_.begin(), kept_.end(), [](const ParameterWrite& write) {
        return pageOf(write.tag) != PageSystem;
    });
    if (pages) {
        uploading_ = true;
        // kept_ stays filled during the upload so that transferArrived can find the system
        // switches the upload leaves out.
        engine_.enterState(LinkState::UploadAll);
        return;
    }
    sendSwitches();
}

void UnsentChanges::sendSwitches() {
    if (!engine_.online())
        return;
    // An upload carries the parameter pages only.
    for (const ParameterWrite& write : std::exchange(kept_, {})) {
        if (pageOf(write.tag) == PageSystem)
            engine_.sendParameter(write.tag, write.value);
    }
}

} // namespace kdsp
