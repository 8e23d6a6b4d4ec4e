#pragma once

#include "app/binding/control_bindings.h"
#include "model/bilingual.h"

#include <string_view>

namespace kdsp {

// The looks of the link: the connect and disconnect buttons, the status
// label, and the left / linked / right buttons of a channel pair.
class LinkLooks {
public:
    // `language` is the console's, read whenever a text is shown.
    LinkLooks(const ControlBindings& bindings, const Language& language);

    // linkStatusLabel: the console language's text as caption, the other beside it.
    void showStatus(std::string_view chinese, std::string_view english);
    // The connected look (connectButton pressed, "断开") or the disconnected one.
    void showConnected(bool connected);
    bool connected() const { return connected_; }

    // Of the three channel-pair buttons, `button` shows pressed. Returns 1
    // for the middle (linked) one, else 0.
    int selectPairButton(const BitmapButton* button);

private:
    const WindowControls& controls() const { return bindings_.controls(); }

    const ControlBindings& bindings_;
    const Language& language_;
    bool connected_ = false;
};

} // namespace kdsp
