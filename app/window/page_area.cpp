#include "app/window/builder.h"
#include "app/window/parts.h"
#include "app/window/sheets.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QSignalBlocker>

namespace kdsp::build {

namespace {

using SheetBuilder = TabSheet* (*)(QWidget*, BindingRegistry&, WindowControls&);

// By sheet index.
constexpr SheetBuilder Builders[sheet::Count] = {MusicSheet,  MicSheet,    EffectSheet,
                                                 OutputSheet, HintSheet,   RecordSheet,
                                                 AuxSheet,    SystemSheet, DynamicEqSheet};

// Built with the window: the music sheet shows first.
constexpr int SheetsAtStart[] = {sheet::Music};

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
    // An empty sheet holds each place until its sheet is built.
    for (int index = 0; index < sheet::Count; ++index)
        pages->addSheet(new TabSheet(pages));
    for (int index : SheetsAtStart)
        AddSheet(*pages, index, bindings, controls);
    // The tab buttons above choose the sheet.
    pages->setTabsShown(false);
    return pages;
}

TabSheet* AddSheet(PageControl& pages, int index, BindingRegistry& bindings,
                   WindowControls& controls) {
    TabSheet* sheet = scrolled(Builders[index](&pages, bindings, controls));
    controls.builtSheets[static_cast<std::size_t>(index)] = true;
    // Nobody hears of the place changing hands: the sheet shown stays.
    const QSignalBlocker quiet(pages);
    const bool shown = pages.currentIndex() == index;
    QWidget* empty = pages.widget(index);
    pages.insertTab(index, sheet, sheet->caption());
    sheet->attach(&pages);
    if (shown)
        pages.setCurrentIndex(index);
    pages.removeTab(index + 1);
    delete empty;
    return sheet;
}

} // namespace kdsp::build
