/*
 * Shows the link state on the tab bar. The connect and disconnect buttons show pressed opposite
 * each other, the status label follows the console language, and one of the three channel-pair
 * buttons shows pressed.
 */
#include "app/console/link_looks.h"

#include "app/controls/bilingual_caption.h"
#include "app/controls/control_looks.h"

namespace kdsp {

using Look = BitmapButton::Look;

LinkLooks::LinkLooks(const ControlBindings& bindings, const Language& language)
    : bindings_(bindings), language_(language) {}

void LinkLooks::showStatus(std::string_view chinese, std::string_view english) {
    ShowBilingual(controls().tabs.linkLabel, language_, chinese, english);
}

void LinkLooks::showConnected(bool connected) {
    auto* link = controls().tabs.link;
    auto* unlink = controls().tabs.unlink;
    const bool chinese = language_ == Language::Chinese;
    // connected_ is the only record of the state that connected() reports.
    connected_ = connected;
    link->setLook(connected ? Look::Down : Look::Up);
    unlink->setLook(connected ? Look::Up : Look::Down);
    // While connected the caption offers Unlink; otherwise it offers link.
    if (connected)
        link->setCaption(chinese ? QStringLiteral("断开") : QStringLiteral("Unlink"));
    else
        link->setCaption(chinese ? QStringLiteral("联机") : QStringLiteral("link"));
}

int LinkLooks::selectPairButton(const BitmapButton* button) {
    PressInGroup(bindings_.linkButtons, button);
    // A button outside the group leaves all three up and still yields 0.
    return button == bindings_.linkButtons[1] ? 1 : 0;
}

} // namespace kdsp
