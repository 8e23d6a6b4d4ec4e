/*
 * Builds two window parts that start out inactive. One is an unlock panel, a hidden row holding a
 * caption, a password edit masked to six characters and a confirm button. The other is a 10 ms
 * timer parented to the window.
 */
#include "app/window/builder.h"
#include "app/window/parts.h"

#include <QBoxLayout>
#include <QTimer>

namespace kdsp::build {

QWidget* UnlockPanel(QWidget* window, WindowControls::Unlock& unlock) {
    GroupBox* panel = unlock.panel =
        Group(window, QStringLiteral("unlockPanel"), QString(), QString());
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(
        Label(panel, {}, QStringLiteral("输入解锁密码："), QStringLiteral("Unlock password:")));
    auto* password = unlock.password = Make<Edit>(panel, QStringLiteral("unlockPasswordEdit"));
    password->setMaxLength(6);
    password->setEchoMode(QLineEdit::Password);
    password->setFixedWidth(90);
    layout->addWidget(password);
    unlock.ok = Bitmap(panel, QStringLiteral("unlockConfirm"), QStringLiteral("确定"));
    layout->addWidget(unlock.ok);
    // The panel takes its size from its row here, before it is hidden.
    panel->adjustSize();
    panel->setVisible(false);
    return panel;
}

QTimer* GraphTimer(QWidget* window) {
    auto* timer = new QTimer(window);
    // A QTimer starts stopped, so nothing fires until start() is called.
    timer->setInterval(10);
    return timer;
}

} // namespace kdsp::build
