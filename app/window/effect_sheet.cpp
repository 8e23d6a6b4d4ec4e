/*
 * Builds the effect sheet: a column of sub-tab buttons on the left, and a page control holding an
 * echo sheet and a reverb sheet whose own tabs are hidden. Each inner sheet holds a group of
 * parameter bar rows, a crossover group and a band strip in an "EQ" group that takes the remaining
 * width. Three selector buttons are made but only two pages are added; the echo sheet's rows are
 * all named for echo_a. The echo strip's number labels go into controls.groups.numberLabels[2],
 * the reverb strip's into controls.groups.reverbNumberLabels.
 */
#include "app/window/band_strip.h"
#include "app/window/builder.h"
#include "app/window/control_names.h"
#include "app/window/sheets.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace kdsp::build {

namespace {

// Wraps the band scroll box for a page in a titled group and lets it scroll sideways when its
// bands do not fit the width.
GroupBox* effectBands(QWidget* parent, const QString& boxName, int page,
                      const std::vector<std::string>& labels, BindingRegistry& bindings,
                      std::vector<StyledLabel*>& numbers) {
    GroupBox* group = Group(parent, {}, QStringLiteral("均衡"), QStringLiteral("EQ"));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(2, 0, 2, 2);
    auto* box = BandScrollBox(group, boxName, page, 7, labels, bindings, numbers);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(box);
    return group;
}

TabSheet* echoSheet(QWidget* parent, BindingRegistry& bindings,
                    std::vector<StyledLabel*>& numbers) {
    TabSheet* sheet = Sheet(parent, {}, QStringLiteral("回声"), QStringLiteral("Echo"));
    auto* layout = new QHBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    QGridLayout* grid = nullptr;
    GroupBox* echo = GridGroup(sheet, {}, QStringLiteral("回声"), QStringLiteral("Echo"), &grid);
    // A row holding two names carries a level together with its phase; the others carry one
    // parameter each.
    const BarRow rows[] = {
        {"echo_a.effect.level", "echo_a.effect.phase"},
        {"echo_a.direct.level", "echo_a.direct.phase"},
        {"echo_a.predelay"},
        {"echo_a.delay"},
        {"echo_a.repeat"},
        {"echo_a.right.predelay"},
        {"echo_a.right.delay"},
    };
    AddBarRows(grid, echo, rows, bindings);
    // GridGroup writes the crossover group's grid into grid, so from here on grid no longer refers
    // to the echo group's grid.
    GroupBox* crossover = GridGroup(sheet, QStringLiteral("echoCrossoverGroup"),
                                    QStringLiteral("分频"), QStringLiteral("Crossover"), &grid);
    AddCrossoverRows(grid, crossover, "echo_a", bindings);
    // Because grid was reassigned, this trailing stretch row lands in the crossover grid and
    // pushes its rows to the top; the echo grid gets none.
    grid->setRowStretch(grid->rowCount(), 1);
    layout->addWidget(echo);
    layout->addWidget(crossover);
    // Stretch factor 1 gives the band strip whatever width the two groups leave over.
    layout->addWidget(effectBands(sheet, QStringLiteral("echoBandStrip"), PageEcho,
                                  BandNumberLabelNames(2), bindings, numbers),
                      1);
    return sheet;
}

TabSheet* reverbSheet(QWidget* parent, BindingRegistry& bindings,
                      std::vector<StyledLabel*>& numbers) {
    TabSheet* sheet = Sheet(parent, {}, QStringLiteral("混响"), QStringLiteral("Reverb"));
    auto* layout = new QHBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    QGridLayout* grid = nullptr;
    GroupBox* reverb =
        GridGroup(sheet, {}, QStringLiteral("混响"), QStringLiteral("Reverb"), &grid);
    const BarRow rows[] = {
        {"reverb.effect.level", "reverb.effect.phase"},
        {"reverb.direct.level", "reverb.direct.phase"},
        {"reverb.predelay"},
        {"reverb.time"},
    };
    AddBarRows(grid, reverb, rows, bindings);
    // Set before grid is reassigned, so the reverb group's rows are pushed to the top as well as
    // the crossover's.
    grid->setRowStretch(grid->rowCount(), 1);
    GroupBox* crossover = GridGroup(sheet, QStringLiteral("reverbCrossoverGroup"),
                                    QStringLiteral("分频"), QStringLiteral("Crossover"), &grid);
    AddCrossoverRows(grid, crossover, "reverb", bindings);
    grid->setRowStretch(grid->rowCount(), 1);
    layout->addWidget(reverb);
    layout->addWidget(crossover);
    layout->addWidget(effectBands(sheet, QStringLiteral("reverbBandStrip"), PageReverb,
                                  ReverbBandNumberLabelNames(), bindings, numbers),
                      1);
    return sheet;
}

} // namespace

TabSheet* EffectSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls) {
    TabSheet* sheet = Sheet(parent, QStringLiteral("effectSheet"), QStringLiteral("效果"),
                            QStringLiteral("Effect"));
    auto* layout = new QHBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* tabs = Make<GroupBox>(sheet, QStringLiteral("effectSelectorGroup"));
    auto* tabLayout = new QVBoxLayout(tabs);
    tabLayout->setContentsMargins(2, 2, 2, 2);
    // In the order of the selector names.
    const struct {
        const char* chinese;
        const char* english;
    } subTabs[] = {{"回声A", "Echo A"}, {"回声B", "Echo B"}, {"混响", "Reverb"}};
    // The index i is both the slot in controls.groups.effectSelectors and the value passed to the
    // tab, so the position in the group is the value the button stands for.
    for (std::size_t i = 0; i < EffectSelectorNames.size(); ++i) {
        ToolButton* button = controls.groups.effectSelectors[i] =
            Tab(tabs, Name(EffectSelectorNames[i]), QString::fromUtf8(subTabs[i].chinese),
                QString::fromUtf8(subTabs[i].english), static_cast<int>(i));
        button->setProperty("subTab", true);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        tabLayout->addWidget(button);
    }
    tabLayout->addStretch(1);
    layout->addWidget(tabs);

    // The page control is kept in controls.pages.effectPages so the window can reach it once the
    // sheet is built.
    auto* pages = controls.pages.effectPages =
        Make<PageControl>(sheet, QStringLiteral("effectPages"));
    pages->addSheet(echoSheet(pages, bindings, controls.groups.numberLabels[2]));
    pages->addSheet(reverbSheet(pages, bindings, controls.groups.reverbNumberLabels));
    // With the tabs hidden, the only way to change page is through the selector buttons beside it.
    pages->setTabsShown(false);
    layout->addWidget(pages, 1);
    return sheet;
}

} // namespace kdsp::build
