#include "app/window/builder.h"
#include "app/window/parts.h"
#include "app/window/sheets.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace kdsp::build {

namespace {

// Puts what the sheet lays out into a scroll area of its own, so that a
// sheet wider or taller than the room scrolls by itself and the page area
// needs no more room than its sheets' scroll areas.
TabSheet* scrolled(TabSheet* sheet) {
    auto* contents = new QWidget;
    contents->setObjectName(sheet->objectName() + QStringLiteral("Contents"));
    // Takes the sheet's layout with the controls it holds.
    contents->setLayout(sheet->layout());
    auto* scroll = new QScrollArea(sheet);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(contents);
    scroll->setProperty("sheetScroll", true);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return sheet;
}

} // namespace

QWidget* PageArea(QWidget* window, BindingRegistry& bindings, WindowControls& controls) {
    auto* pages = controls.pages.area = Make<PageControl>(window, QStringLiteral("viewPages"));
    for (TabSheet* (*sheet)(QWidget*, BindingRegistry&, WindowControls&) :
         {MusicSheet, MicSheet, EffectSheet, OutputSheet, HintSheet, RecordSheet, AuxSheet,
          SystemSheet, DynamicEqSheet})
        pages->addSheet(scrolled(sheet(pages, bindings, controls)));
    // The tab buttons above choose the sheet.
    pages->setTabsShown(false);
    return pages;
}

} // namespace kdsp::build
