#pragma once

#include "app/editors/editor_link.h"
#include "app/link/daemon_session.h"
#include "presets/mode_texts.h"

namespace kdsp {

// The editors' link when the console works through a daemon: presets go to
// the box as the daemon's preset restore, modes as its recall and store.
// The device lock is the daemon's business: the console never asks for the
// password, and changing it needs a console linked to the box itself.
class DaemonEditorLink : public EditorLink {
public:
    DaemonEditorLink(DaemonSession& daemon, LinkTexts& texts) : daemon_(daemon), texts_(texts) {}

    bool online() const override { return daemon_.linked() && daemon_.boxOnline(); }
    void enterState(LinkState state) override {
        if (state == LinkState::UploadAll)
            daemon_.upload(PresetKind::WholeSetup);
        else if (state == LinkState::UploadHintPages)
            daemon_.upload(PresetKind::HintEq);
    }
    void sendConfirmedCommand(Tag address, std::string_view text, LinkState) override {
        for (const ModeList list : {ModeList::System, ModeList::Hint})
            if (const auto store = StoredModeOf(text); store && address == ModeStoreTag(list))
                return daemon_.storeMode(list, store->index, store->name);
        daemon_.refuseCommand();
    }
    void showStatus(std::string_view chinese, std::string_view english) override {
        daemon_.showStatus(chinese, english);
    }
    void awaitAcknowledgement() override {}
    LinkTexts& texts() override { return texts_; }
    int linkUpStage() const override { return 0; }
    void setLinkUpStage(int) override {}

private:
    DaemonSession& daemon_;
    LinkTexts& texts_;
};

} // namespace kdsp
