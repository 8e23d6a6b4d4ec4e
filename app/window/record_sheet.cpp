/*
 * Builds the SUB sheet, sheet 5 in the order of sheets.h: a record-mix group, a crossover group
 * and an EQ band row, laid side by side with a stretch after them. Each control is bound to its
 * parameter through `bindings` as it is made.
 */
#include "app/window/band_strip.h"
#include "app/window/builder.h"
#include "app/window/control_names.h"
#include "app/window/sheets.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace kdsp::build {

TabSheet* RecordSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls) {
    TabSheet* sheet = Sheet(parent, QStringLiteral("recordSheet"), QStringLiteral("超低音"),
                            QStringLiteral("SUB"));
    auto* layout = new QHBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);

    // GridGroup writes each new group's grid through this pointer, so once the crossover group is
    // made, `grid` no longer reaches the mix group.
    QGridLayout* grid = nullptr;
    GroupBox* mix = GridGroup(sheet, QStringLiteral("recordMixGroup"), QStringLiteral("录音混音"),
                              QStringLiteral("Record mix"), &grid);
    AddMixRows(grid, mix, "record", bindings);
    auto* mutes = new QHBoxLayout;
    mutes->addWidget(MuteButton(mix, "record.left.mute", bindings));
    mutes->addWidget(MuteButton(mix, "record.right.mute", bindings));
    // Adding at rowCount() puts the mute pair under every row AddMixRows added. The stretch row
    // after it keeps the rows packed at the top.
    grid->addLayout(mutes, grid->rowCount(), 0, 1, 4);
    grid->setRowStretch(grid->rowCount(), 1);

    GroupBox* crossover = GridGroup(sheet, QStringLiteral("recordCrossoverGroup"),
                                    QStringLiteral("分频"), QStringLiteral("Crossover"), &grid);
    AddCrossoverRows(grid, crossover, "record", bindings);
    grid->setRowStretch(grid->rowCount(), 1);

    GroupBox* bands = Group(sheet, {}, QStringLiteral("均衡"), QStringLiteral("EQ"));
    auto* bandLayout = new QVBoxLayout(bands);
    bandLayout->setContentsMargins(2, 0, 2, 2);
    // The same index 5 picks both the label names and the slot in controls.groups.numberLabels
    // they are handed to, so the two must stay matched.
    bandLayout->addWidget(BandRow(bands, PageRec, 1, 3, BandNumberLabelNames(5), bindings,
                                  controls.groups.numberLabels[5]));

    layout->addWidget(mix);
    layout->addWidget(crossover);
    layout->addWidget(bands);
    layout->addStretch(1);
    return sheet;
}

} // namespace kdsp::build
