/*
 * Builds the System sheet, index 7, whose page is never shown. It holds a device-id label, an
 * infrared-remote off/on option pair, and a memo with two list boxes, in a three-column grid. The
 * label and option pair are stored in `controls.pages`.
 */
#include "app/window/builder.h"
#include "app/window/sheets.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace kdsp::build {

TabSheet* SystemSheet(QWidget* parent, BindingRegistry& /*bindings*/, WindowControls& controls) {
    WindowControls::Pages& made = controls.pages;
    TabSheet* sheet = Sheet(parent, QStringLiteral("systemSheet"), QStringLiteral("系统"),
                            QStringLiteral("System"));
    auto* layout = new QGridLayout(sheet);
    // The device-id label starts with empty text in both languages.
    made.deviceId = Label(sheet, QStringLiteral("deviceIdLabel"), QString(), QString());
    layout->addWidget(made.deviceId, 0, 0);
    layout->addWidget(Label(sheet, {}, QStringLiteral("红外遥控"), QStringLiteral("IR remote")), 1,
                      0);
    made.remote = {
        OptionButton(sheet, QStringLiteral("remoteControlOff"), QStringLiteral("禁用"), 0),
        OptionButton(sheet, QStringLiteral("remoteControlOn"), QStringLiteral("启用"), 1)};
    layout->addWidget(made.remote[0], 1, 1);
    layout->addWidget(made.remote[1], 1, 2);
    layout->addWidget(Make<Memo>(sheet, QStringLiteral("systemSheetMemo")), 2, 0);
    layout->addWidget(Make<ListBox>(sheet, QStringLiteral("systemSheetList1")), 2, 1);
    layout->addWidget(Make<ListBox>(sheet, QStringLiteral("systemSheetList2")), 2, 2);
    return sheet;
}

} // namespace kdsp::build
