/*
 * Builds the row of small tool buttons on the title strip and hands each one back through the
 * references in `title`. A const table drives the loop: each entry gives an object name, two
 * captions, a gap and the slot of `title` to fill. The buttons therefore appear left to right in
 * table order.
 */
#include "app/window/workflow_buttons.h"

#include "app/window/builder.h"

#include <QBoxLayout>

namespace kdsp::build {

QWidget* WorkflowButtons(QWidget* strip, WindowControls::Title& title) {
    auto* bar = new QWidget(strip);
    bar->setObjectName(QStringLiteral("workflowBar"));
    // Quiet on the dark strip; the active tuning takes the accent colour.
    bar->setStyleSheet(QStringLiteral(
        "QToolButton { color: #e8e8e8; background: transparent; border: 1px solid #6a6a70;"
        " border-radius: 3px; padding: 1px 6px; font-size: 11px; }"
        "QToolButton:hover { background: #5a5a60; }"
        "QToolButton:disabled { color: #7a7a80; border-color: #4a4a50; }"
        "QToolButton[selected=\"true\"] { color: white; background: rgb(243,152,0);"
        " border-color: rgb(243,152,0); }"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    // `made` is a reference into `title`, so the table itself stays const while the loop stores
    // each made button through it.
    const struct {
        const char* name;
        const char* chinese;
        const char* english;
        int gapBefore;
        ToolButton*& made;
    } buttons[] = {
        {"undoButton", "撤销", "Undo", 0, title.undo},
        {"redoButton", "重做", "Redo", 0, title.redo},
        {"tuningAButton", "A", "A", 10, title.tunings[0]},
        {"tuningBButton", "B", "B", 0, title.tunings[1]},
        {"compareButton", "对比", "Compare", 10, title.compare},
    };
    for (const auto& b : buttons) {
        auto* button = Make<ToolButton>(bar, QString::fromLatin1(b.name));
        button->setCaption(QString::fromUtf8(b.chinese));
        button->setOtherCaption(QString::fromUtf8(b.english));
        // NoFocus keeps a click from taking the focus from whatever edit or sink holds it.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedHeight(20);
        // A gap of 10 before tuning A and before compare splits the row into undo/redo, the
        // tunings and compare. A gap of 0 adds nothing beyond the layout's spacing of 3.
        if (b.gapBefore > 0)
            layout->addSpacing(b.gapBefore);
        layout->addWidget(button);
        b.made = button;
    }
    return bar;
}

} // namespace kdsp::build
