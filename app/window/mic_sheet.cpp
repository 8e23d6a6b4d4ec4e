/*
 * Builds the MIC sheet for microphone 1. On the left it holds input gain and feedback bars,
 * crossover rows, a limiter group and a noise-gate group in two columns. On the right is a panned
 * 20-band EQ strip that shows 8 bands at a time. The limiter, gate and strip are stored in
 * controls.pages. The other groups are reached only through their bindings.
 */
#include "app/window/builder.h"
#include "app/window/sheets.h"
#include "model/page_catalogue.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace kdsp::build {

TabSheet* MicSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls) {
    TabSheet* sheet =
        Sheet(parent, QStringLiteral("micSheet"), QStringLiteral("话筒"), QStringLiteral("MIC"));
    auto* layout = new QHBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);

    // Each GridGroup call below points `grid` at the new group's grid, so each AddBarRows or
    // AddCrossoverRows call must directly follow its own group's creation.
    QGridLayout* grid = nullptr;
    GroupBox* input = GridGroup(sheet, {}, QStringLiteral("输入"), QStringLiteral("Input"), &grid);
    const BarRow inputRows[] = {{"mic1.gain"}, {"mic1.feedback"}};
    AddBarRows(grid, input, inputRows, bindings);

    GroupBox* crossover = GridGroup(sheet, QStringLiteral("micCrossoverGroup"),
                                    QStringLiteral("分频"), QStringLiteral("Crossover"), &grid);
    AddCrossoverRows(grid, crossover, "mic1", bindings);

    GroupBox* limiter = controls.pages.micLimiter =
        GridGroup(sheet, QStringLiteral("micLimiterGroup"), QStringLiteral("麦克风1压限"),
                  QStringLiteral("MiC 1 Limit"), &grid);
    const BarRow limiterRows[] = {{"mic1.limiter.threshold"},
                                  {"mic1.limiter.attack"},
                                  {"mic1.limiter.release"},
                                  {"mic1.limiter.ratio"}};
    AddBarRows(grid, limiter, limiterRows, bindings);

    GroupBox* gate = controls.pages.micGate =
        GridGroup(sheet, QStringLiteral("micGateGroup"), QStringLiteral("麦克风1 噪声门"),
                  QStringLiteral("MIC1 Noise"), &grid);
    const BarRow gateRows[] = {
        {"mic1.gate.threshold"}, {"mic1.gate.attack"}, {"mic1.gate.release"}};
    AddBarRows(grid, gate, gateRows, bindings);

    auto* first = new QVBoxLayout;
    first->addWidget(input);
    first->addWidget(crossover);
    first->addStretch(1);
    auto* second = new QVBoxLayout;
    second->addWidget(limiter);
    second->addWidget(gate);
    second->addStretch(1);
    layout->addLayout(first);
    layout->addLayout(second);
    // Page PageMic1, 20 bands with 8 in view, and number labels of sheet 1 into numberLabels[1].
    // Stretch 1 gives the strip the spare width.
    layout->addWidget(PannedStrip(sheet, {}, QStringLiteral("micBandStrip"),
                                  QStringLiteral("micBandPan"), PageMic1, 20, 8, 1, bindings,
                                  controls.pages.micStrip, controls.groups.numberLabels[1]),
                      1);
    return sheet;
}

} // namespace kdsp::build
