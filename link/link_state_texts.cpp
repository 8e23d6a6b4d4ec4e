/*
 * Builds the link's bilingual messages that depend on run-time facts: the failure text for a
 * command the box never confirmed, chosen by the state its confirmation would have led to, and the
 * lost-link text with counts of changes appended.
 */
#include "link/link_state_texts.h"

namespace kdsp {

Bilingual ConfirmationFailedMessage(LinkState followUp) {
    switch (followUp) {
    case LinkState::SystemModeStored:
    case LinkState::HintModeStored:
        return {"保存失败!", "Save failed!"};
    case LinkState::PasswordChanged:
        return {"密码修改失败!", "Password change failed!"};
    case LinkState::Loading:
    case LinkState::LoadingHintPages:
        return {"模式调用失败!", "Recall failed!"};
    default:
        // Any other follow-up, None among them, yields an empty pair.
        return {};
    }
}

// Counts of zero or less add nothing; LinkLostText(1, 2) reads in English "Off Line! 1 change did
// not reach the box. 2 changes not confirmed."
Bilingual LinkLostText(int unsentChanges, int unconfirmedChanges) {
    Bilingual text = LinkLostMessage;
    if (unsentChanges > 0) {
        const std::string count = std::to_string(unsentChanges);
        text.chinese += " " + count + "个修改未送达设备。";
        text.english +=
            " " + count + (unsentChanges == 1 ? " change" : " changes") + " did not reach the box.";
    }
    if (unconfirmedChanges > 0) {
        // Sent, but the box's answer never came: it may have it or not.
        const std::string count = std::to_string(unconfirmedChanges);
        text.chinese += " " + count + "个修改未确认。";
        text.english +=
            " " + count + (unconfirmedChanges == 1 ? " change" : " changes") + " not confirmed.";
    }
    return text;
}

} // namespace kdsp
