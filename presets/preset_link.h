#pragma once

#include "link/link_states.h"
#include "model/page_catalogue.h"

#include <string_view>

namespace kdsp {

// What the preset files and device modes need from the link. Parameter
// writes do not come through here: mode recalls take the model's commit
// path, like any user edit.
class PresetLink {
public:
    virtual ~PresetLink() = default;
    virtual bool online() const = 0;
    // Runs a state entry of the link (LinkState::UploadAll, LinkState::UploadHintPages).
    virtual void enterState(LinkState state) = 0;
    // Sends a text command of the command page, in the wire form of its
    // address (BuildTextCommand), that the box must confirm: `followUp` is
    // entered once the box acknowledges it, and the user is told if it never
    // does.
    virtual void sendConfirmedCommand(Tag address, std::string_view text, LinkState followUp) = 0;
    // Shows a status pair in the link label and in the status dialog, which
    // stays up until the link closes it.
    virtual void showStatus(std::string_view chinese, std::string_view english) = 0;
    // Takes the link off line with no missed polls, so that it stops polling
    // and waits for the box to acknowledge the command just sent.
    virtual void awaitAcknowledgement() = 0;
};

} // namespace kdsp
