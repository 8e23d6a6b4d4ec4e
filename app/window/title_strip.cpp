#include "app/window/builder.h"
#include "app/window/parts.h"
#include "app/window/workflow_buttons.h"

#include <QBoxLayout>

namespace kdsp::build {

QWidget* TitleStrip(QWidget* window, WindowControls::Title& title) {
    // The dark strip is the console's own heading; the window manager's
    // frame moves, resizes and closes the window. The buttons sit at the
    // right end so that nothing the title or the access-code box does
    // moves them under the pointer.
    auto* strip = Make<MarkerImage>(window, QStringLiteral("titleStrip"));
    strip->setFixedHeight(30);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(10, 0, 6, 0);
    layout->setSpacing(4);

    auto* caption = title.caption = Make<StyledLabel>(strip, QStringLiteral("titleCaption"));
    caption->setCaption(QStringLiteral("KaraoKe Digital Signal Processor 10.1"));
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(caption, 1);

    PlainLabel* logo = title.accessLabel = Label(strip, QStringLiteral("accessCodeLabel"),
                                                 QStringLiteral("运行："), QStringLiteral("Run:"));
    logo->setVisible(false);
    layout->addWidget(logo);
    auto* code = title.accessEdit = Make<Edit>(strip, QStringLiteral("accessCodeEdit"));
    code->setFixedWidth(120);
    code->setVisible(false);
    layout->addWidget(code);
    layout->addSpacing(12);
    ToolButton* files = title.fileMenu = Make<ToolButton>(strip, QStringLiteral("fileMenuButton"));
    files->setCaption(QStringLiteral("文件"));
    files->setOtherCaption(QStringLiteral("File"));
    files->setFocusPolicy(Qt::NoFocus);
    files->setFixedHeight(20);
    layout->addWidget(files);
    layout->addSpacing(10);
    layout->addWidget(WorkflowButtons(strip, title));
    return strip;
}

} // namespace kdsp::build
