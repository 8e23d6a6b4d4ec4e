/*
 * Builds the Music sheet and the panned EQ strip that the Music, MIC and Main sheets all use.
 * PannedStrip puts a band scroll box over a scroll bar that moves one band per step. It records
 * both in a WindowControls::PannedStrip together with the column width. MusicSheet lays out the
 * input selector, the input-gain edit with its spin buttons, and the pitch and crossover rows on
 * the left. On the right it places a 15-band strip showing 9 bands at a time.
 */
#include "app/window/band_strip.h"
#include "app/window/builder.h"
#include "app/window/control_names.h"
#include "app/window/sheets.h"
#include "model/value_scales.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QScrollBar>

namespace kdsp::build {

GroupBox* PannedStrip(QWidget* parent, const QString& groupName, const QString& boxName,
                      const QString& barName, int page, int bands, int windowBands, int sheet,
                      BindingRegistry& bindings, WindowControls::PannedStrip& strip,
                      std::vector<StyledLabel*>& numbers) {
    GroupBox* group = Group(parent, groupName, QStringLiteral("均衡"), QStringLiteral("EQ"));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(1);
    ScrollBox* box =
        BandScrollBox(group, boxName, page, bands, BandNumberLabelNames(sheet), bindings, numbers);
    layout->addWidget(box, 1);
    auto* pan = Make<ScrollBar>(group, barName);
    // Range before the box has a width. For example, 15 bands with 9 in view give 0 to 6.
    pan->setRange(0, bands - windowBands);
    pan->setPageStep(1);
    layout->addWidget(pan);
    // However many bands the strip shows, its last position brings the
    // last band wholly into view.
    QObject::connect(box->horizontalScrollBar(), &QScrollBar::rangeChanged, pan,
                     [pan](int, int maximum) {
                         // Rounds the box's pixel maximum up to whole columns. For example, a
                         // column width of 40 and a maximum of 250 give (250 + 39) / 40 = 7
                         // positions, so a partly hidden last column counts as one more step.
                         pan->setRange(0, (maximum + BandColumnWidth - 1) / BandColumnWidth);
                     });
    // The group can narrow to half the width of the bands in view before it stops shrinking.
    group->setMinimumWidth(windowBands * BandColumnWidth / 2);
    // Records the box, the pan bar and the column width, so the pan position can be turned into
    // pixels.
    strip = {box, pan, BandColumnWidth};
    return group;
}

TabSheet* MusicSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls) {
    WindowControls::Pages& made = controls.pages;
    TabSheet* sheet = Sheet(parent, QStringLiteral("musicSheet"), QStringLiteral("音乐"),
                            QStringLiteral("Music"));
    auto* layout = new QHBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);

    QGridLayout* grid = nullptr;
    GroupBox* input =
        GridGroup(sheet, {}, QStringLiteral("音乐输入"), QStringLiteral("Music input"), &grid);
    const Parameter& source = ParameterNamed("music.input.source");
    grid->addWidget(CaptionLabel(input, source), 0, 0);
    std::vector<std::string_view> sources;
    for (const InputSourceText& text : InputSources())
        sources.push_back(text.chineseName);
    // Until the box says otherwise the selector offers AUTO..BLUE.
    sources.pop_back();
    ComboBox* inputBox = made.inputBox = Combo(input, ControlName(source), sources, source.kind);
    // Opens on item 1, not item 0.
    inputBox->setItemIndex(1);
    grid->addWidget(inputBox, 0, 1, 1, 2);
    Bind<ChoiceBinding>(bindings, source.viewTag, *inputBox, nullptr);
    // The label names the volume of the source chosen; RCA1 at start.
    const Parameter& gain = ParameterNamed("music.input.rca1.gain");
    made.inputLabel = CaptionLabel(input, gain, QStringLiteral("inputGainLabel"));
    grid->addWidget(made.inputLabel, 1, 0);
    Edit* gainEdit = made.inputGain = NumberEdit(input, ControlName(gain), gain.kind);
    grid->addWidget(gainEdit, 1, 1);
    Bind<EditBinding>(bindings, gain.viewTag, *gainEdit, nullptr, nullptr);
    const SlotBinding& gainSlot = Bindings().at(gain.viewTag);
    // The gain slot's first companion names the spin buttons beside the gain edit.
    auto* gainSpin = made.inputGainSpin = Make<SpinButtons>(input, Name(gainSlot.companions[0]));
    // The spin buttons carry the gain's tag, so the registry ties them to the same parameter as
    // the edit.
    gainSpin->setTag(gain.viewTag);
    bindings.addSpin(*gainSpin);
    grid->addWidget(gainSpin, 1, 2);
    const BarRow pitch[] = {{"music.pitch"}};
    AddBarRows(grid, input, pitch, bindings);
    // An empty stretch row after the last row keeps the rows at the top when the group is taller
    // than they need.
    grid->setRowStretch(grid->rowCount(), 1);

    GroupBox* crossover =
        GridGroup(sheet, {}, QStringLiteral("分频"), QStringLiteral("Crossover"), &grid);
    AddCrossoverRows(grid, crossover, "music", bindings);
    grid->setRowStretch(grid->rowCount(), 1);

    auto* left = new QVBoxLayout;
    left->addWidget(input);
    left->addWidget(crossover);
    layout->addLayout(left);
    // Page PageMusic, 15 bands with 9 in view, and number labels of sheet 0 into numberLabels[0].
    layout->addWidget(PannedStrip(sheet, {}, QStringLiteral("musicBandStrip"),
                                  QStringLiteral("musicBandPan"), PageMusic, 15, 9, 0, bindings,
                                  made.musicStrip, controls.groups.numberLabels[0]),
                      1);
    return sheet;
}

} // namespace kdsp::build
