/*
 * Turns a user's choice of a box mode into link traffic. Recall asks first, then only commits the
 * mode number to the model and leaves the sending to the model's write queue. Store asks, sends a
 * confirmed command with the number and the cut name, and leaves the link with the list's
 * follow-up state and the wait for the box.
 */
#include "presets/device_modes.h"

#include "presets/mode_texts.h"

namespace kdsp {

namespace {

bool isModeIndex(int index) {
    return index >= 0 && index < ModesPerList;
}

} // namespace

DeviceModes::DeviceModes(ParameterModel& model, Prompter& prompter, PresetLink& link)
    : model_(model), prompter_(prompter), link_(link) {}

bool DeviceModes::recall(ModeList list, int index, std::string_view item, Language language) {
    if (!isModeIndex(index))
        return false;
    if (!prompter_.ask(ModeQuestionCaption, RecallQuestion(item, language), QuestionButtons::YesNo))
        return false;
    model_.commitValue(ModeRecallTag(list), index);
    return true;
}

bool DeviceModes::store(ModeList list, int index, std::string_view name, Language language) {
    if (!isModeIndex(index))
        return false;
    if (!prompter_.ask(ModeQuestionCaption, StoreQuestion(index, name, language),
                       QuestionButtons::YesNo))
        return false;
    // The question above shows the name as typed; only the command carries the cut one.
    const std::string kept = CutModeName(name);
    link_.sendConfirmedCommand(ModeStoreTag(list), StoreCommandText(index, kept),
                               list == ModeList::System ? LinkState::SystemModeStored
                                                        : LinkState::HintModeStored);
    link_.showStatus(SavingStatus.chinese, SavingStatus.english);
    link_.awaitAcknowledgement();
    return true;
}

} // namespace kdsp
