/*
 * Builds the Main output sheet. It holds mix, limiter and crossover groups for the left sing
 * channel, a delay-and-mute group for both channels, and a panned 10-band strip showing five bands
 * at a time. The right channel's delay and mute bindings are registered twice, on Main's right
 * page and on Surround's, so one set of controls serves both outputs. The groups, the delay
 * captions, the right delay bar and its readout, and both mute buttons are stored in
 * controls.pages.
 */
#include "app/window/builder.h"
#include "app/window/sheets.h"
#include "model/page_catalogue.h"
#include "model/view_selection.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace kdsp::build {

namespace {

// The right channel's delay and mute are one pair of controls for Main and
// Surround; a binding on Main's right page stands for Surround's too.
void alsoSurround(BindingRegistry& bindings, ControlBinding& binding) {
    // Only a binding on Main's right page is copied. The copy keeps its slot and takes Surround's
    // right page, so slot 7 of Main's right page is also bound at slot 7 of Surround's.
    const int rightPage = RightChannelPage(PageSurround);
    if (pageOf(binding.tag()) == RightChannelPage(PageMain))
        bindings.bind(makeTag(rightPage, slotOf(binding.tag())), binding);
}

GroupBox* delayAndMute(QWidget* parent, BindingRegistry& bindings, WindowControls::Pages& made) {
    QGridLayout* grid = nullptr;
    GroupBox* group =
        GridGroup(parent, {}, QStringLiteral("延时/静音"), QStringLiteral("Delay/Mute"), &grid);
    // The captions follow the output shown; the window opens on Main.
    const struct {
        const char* label;
        const char* delay;
        // A reference member, so each row writes its caption label straight into the matching
        // field of `made`.
        PlainLabel*& madeLabel;
    } rows[] = {{"leftDelayLabel", "main.sing.left.delay", made.leftDelayLabel},
                {"rightDelayLabel", "main.sing.right.delay", made.rightDelayLabel}};
    int r = 0;
    BarBinding* delayBar = nullptr;
    // delayBar is left holding the last row's binding when the loop ends.
    for (const auto& row : rows) {
        const Parameter& delay = ParameterNamed(row.delay);
        row.madeLabel = CaptionLabel(group, delay, QString::fromLatin1(row.label));
        grid->addWidget(row.madeLabel, r, 0);
        TrackBar* bar = ParameterBar(group, delay);
        StatusPane* pane = ParameterPane(group, delay);
        grid->addWidget(bar, r, 1);
        grid->addWidget(pane, r, 2);
        // alsoSurround does nothing unless this binding sits on Main's right page.
        delayBar = &BindBar(bindings, delay, bar, pane);
        alsoSurround(bindings, *delayBar);
        ++r;
    }
    // The right channel's, the last row's.
    made.rightDelayBar = &delayBar->bar();
    made.rightDelayPane = delayBar->readout();
    auto* mutes = new QHBoxLayout;
    made.leftMute = MuteButton(group, "main.sing.left.mute", bindings);
    mutes->addWidget(made.leftMute);
    BitmapButton* rightMute = made.rightMute = MuteButton(group, "main.sing.right.mute", bindings);
    // MuteButton returns only the button, so its binding is looked up from the registry.
    alsoSurround(bindings, *bindings.of(rightMute));
    mutes->addWidget(rightMute);
    // The mute row spans all three columns under the delay rows.
    grid->addLayout(mutes, r, 0, 1, 3);
    // Column 1, which holds the bars, takes the spare width.
    grid->setColumnStretch(1, 1);
    return group;
}

} // namespace

TabSheet* OutputSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls) {
    WindowControls::Pages& made = controls.pages;
    TabSheet* sheet = Sheet(parent, QStringLiteral("outputSheet"), QStringLiteral("主输出"),
                            QStringLiteral("Main"));
    auto* layout = new QHBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);

    QGridLayout* grid = nullptr;
    GroupBox* mix = made.outputMix =
        GridGroup(sheet, QStringLiteral("outputMixGroup"), QStringLiteral("混音"),
                  QStringLiteral("Mix"), &grid);
    // The mix, limiter and crossover rows all belong to the left sing channel.
    AddMixRows(grid, mix, "main.sing.left", bindings);

    GroupBox* limiter = made.outputLimiter =
        GridGroup(sheet, QStringLiteral("outputLimiterGroup"), QStringLiteral("主输出压限"),
                  QStringLiteral("Main Limit"), &grid);
    const BarRow limiterRows[] = {{"main.sing.left.limiter.threshold"},
                                  {"main.sing.left.limiter.attack"},
                                  {"main.sing.left.limiter.release"},
                                  {"main.sing.left.limiter.ratio"}};
    AddBarRows(grid, limiter, limiterRows, bindings);

    GroupBox* crossover = made.outputCrossover =
        GridGroup(sheet, QStringLiteral("outputCrossoverGroup"), QStringLiteral("主输出分频"),
                  QStringLiteral("Main LHF"), &grid);
    AddCrossoverRows(grid, crossover, "main.sing.left", bindings);

    auto* first = new QVBoxLayout;
    first->addWidget(mix);
    first->addWidget(delayAndMute(sheet, bindings, made));
    first->addStretch(1);
    auto* second = new QVBoxLayout;
    second->addWidget(limiter);
    second->addWidget(crossover);
    second->addStretch(1);
    layout->addLayout(first);
    layout->addLayout(second);
    // Page PageMain, 10 bands with 5 in view, and number labels of sheet 3 into numberLabels[3].
    made.outputBands =
        PannedStrip(sheet, QStringLiteral("outputBandGroup"), QStringLiteral("outputBandStrip"),
                    QStringLiteral("outputBandPan"), PageMain, 10, 5, 3, bindings, made.outputStrip,
                    controls.groups.numberLabels[3]);
    layout->addWidget(made.outputBands, 1);
    return sheet;
}

} // namespace kdsp::build
