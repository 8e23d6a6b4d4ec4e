/*
 * Builds the Rear sheet: a page control with its tab headers hidden, holding a start-volume tab
 * and a user-EQ-limits tab, added in that order. Controls come from the builder helpers and are
 * tied to parameters through BindingRegistry. Pointers to those other code needs (start bars,
 * switch pairs, mode widgets, gain edits, the page control) are stored in WindowControls as they
 * are made.
 */
#include "app/window/band_strip.h"
#include "app/window/builder.h"
#include "app/window/control_names.h"
#include "app/window/sheets.h"
#include "model/addresses.h"
#include "model/value_scales.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace kdsp::build {

namespace {

// A pair of buttons standing for the switch's 0 and 1, each captioned for
// what it means; both carry the address of the switch.
WindowControls::OptionPair addSwitchPair(QGridLayout* grid, QWidget* parent, Tag address,
                                         const QString& chinese, const QString& english,
                                         const QString& offCaption, const QString& onCaption) {
    // rowCount() puts each pair on a new row below the previous ones; the address must be in
    // Parameters(), since find's result is used unchecked.
    const int r = grid->rowCount();
    grid->addWidget(Label(parent, {}, chinese, english), r, 0);
    const std::string& parameter = Parameters().find(address)->name;
    const WindowControls::OptionPair pair = {
        OptionButton(parent, Name(OptionButtonName(parameter, 0)), offCaption, 0),
        OptionButton(parent, Name(OptionButtonName(parameter, 1)), onCaption, 1)};
    int column = 1;
    // Both buttons carry the same address; which value each sets comes from the 0 or 1 given to
    // OptionButton.
    for (BitmapButton* button : pair) {
        button->setTag(address);
        grid->addWidget(button, r, column++);
    }
    return pair;
}

// The music's main high-pass filter.
GroupBox* highPassGroup(QWidget* sheet, BindingRegistry& bindings) {
    const Parameter& type = ParameterNamed("music.main_hpf.type");
    const Parameter& frequency = ParameterNamed("music.main_hpf.freq");
    QGridLayout* grid = nullptr;
    GroupBox* highPass =
        GridGroup(sheet, {}, QtText(type.caption.chinese), QtText(type.caption.english), &grid);
    // The crossover box spans both columns of the first row, over the bar and its pane.
    grid->addWidget(CrossoverBox(highPass, type, bindings), 0, 0, 1, 2);
    // This bar alone reaches the scale's last entry, which every text
    // limits back to the catalogue's upper end.
    TrackBar* bar = ParameterBar(highPass, frequency);
    // With a catalogue upper end of 100, this bar reaches 101.
    bar->setMaximum(frequency.upper + 1);
    grid->addWidget(bar, 1, 0);
    StatusPane* pane = ParameterPane(highPass, frequency);
    grid->addWidget(pane, 1, 1);
    BindBar(bindings, frequency, bar, pane);
    // The bar's column stretches, so the pane keeps its width.
    grid->setColumnStretch(0, 1);
    return highPass;
}

// Recalls a hint mode; hidden until the box reports hint modes.
GroupBox* auxHintModeGroup(QWidget* sheet, WindowControls::ModeGroup& modes) {
    QGridLayout* grid = nullptr;
    GroupBox* load = GridGroup(sheet, QStringLiteral("auxHintModeGroup"),
                               QStringLiteral("调用模式"), QStringLiteral("Load mode"), &grid);
    grid->addWidget(Label(load, {}, QStringLiteral("模式"), QStringLiteral("Mode")), 0, 0);
    modes.box = Make<ComboBox>(load, QStringLiteral("auxHintModeBox"));
    grid->addWidget(modes.box, 0, 1);
    grid->addWidget(Label(load, {}, QStringLiteral("名称"), QStringLiteral("Name")), 1, 0);
    modes.name = Make<Edit>(load, QStringLiteral("auxHintModeNameEdit"));
    grid->addWidget(modes.name, 1, 1);
    // The recall button's caption is given in Chinese alone.
    modes.recall =
        Bitmap(load, QStringLiteral("auxHintModeRecall"), QStringLiteral("调用设备模式"));
    grid->addWidget(modes.recall, 2, 0, 1, 2);
    // Hidden here; the group is stored in controls.pages.auxHintModeGroup so it can be shown
    // later.
    load->setVisible(false);
    return load;
}

TabSheet* startVolumeTab(QWidget* parent, BindingRegistry& bindings, WindowControls& controls) {
    WindowControls::Settings& settings = controls.settings;
    TabSheet* sheet = Sheet(parent, QStringLiteral("auxStartVolumeSheet"),
                            QStringLiteral("起始音量设置"), QStringLiteral("Start volume"));
    auto* layout = new QHBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);

    QGridLayout* grid = nullptr;
    GroupBox* volumes =
        GridGroup(sheet, {}, QStringLiteral("起始音量"), QStringLiteral("Start volume"), &grid);
    const BarRow volumeRows[] = {
        {"system.volume.start.music"}, {"system.volume.start.mic"}, {"system.volume.start.effect"}};
    const std::vector<TrackBar*> startBars = AddBarRows(grid, volumes, volumeRows, bindings);
    // Bounded by settings.volumes, so it may hold at most the three bars made above.
    for (std::size_t i = 0; i < settings.volumes.size(); ++i)
        settings.volumes[i].start = startBars[i];

    GroupBox* highPass = highPassGroup(sheet, bindings);

    GroupBox* switches =
        GridGroup(sheet, {}, QStringLiteral("开关"), QStringLiteral("Switches"), &grid);
    settings.volumePerMode = addSwitchPair(
        grid, switches, address::VolumePerMode, QStringLiteral("模式独立音量"),
        QStringLiteral("Volume per mode"), QStringLiteral("禁用"), QStringLiteral("启用"));
    // The address is a lock, so its 0 means independent: captions run enabled then disabled, the
    // reverse of the pair above.
    settings.lrIndependent = addSwitchPair(
        grid, switches, address::LeftRightLocked, QStringLiteral("左右通道独立"),
        QStringLiteral("L/R independent"), QStringLiteral("启用"), QStringLiteral("禁用"));

    GroupBox* load = controls.pages.auxHintModeGroup = auxHintModeGroup(sheet, settings.modes[2]);

    GroupBox* bands = Group(sheet, {}, QStringLiteral("辅助均衡"), QStringLiteral("AUX EQ"));
    auto* bandLayout = new QVBoxLayout(bands);
    bandLayout->setContentsMargins(2, 0, 2, 2);
    // Six AUX bands, numbered from 1.
    bandLayout->addWidget(BandRow(bands, PageAux, 1, 6, BandNumberLabelNames(6), bindings,
                                  controls.groups.numberLabels[6]));

    // Volumes and high-pass stack in the first column, switches and mode load in the second, the
    // bands follow, and a final stretch keeps all three at the left.
    auto* first = new QVBoxLayout;
    first->addWidget(volumes);
    first->addWidget(highPass);
    first->addStretch(1);
    auto* second = new QVBoxLayout;
    second->addWidget(switches);
    second->addWidget(load);
    second->addStretch(1);
    layout->addLayout(first);
    layout->addLayout(second);
    layout->addWidget(bands);
    layout->addStretch(1);
    return sheet;
}

// Hands the gain edits of both tabs to `gainEdits`, by band.
GroupBox* limitGroup(QWidget* parent, bool music, BindingRegistry& bindings,
                     std::array<std::array<Edit*, 6>, 2>& gainEdits) {
    // Rows r = 1..3 name the bands, so the parameters read are "aux.music.1.gain" to
    // "aux.mic.3.gain_min".
    const std::string block = music ? "aux.music." : "aux.mic.";
    QGridLayout* grid = nullptr;
    GroupBox* group = GridGroup(parent, {}, music ? QStringLiteral("音乐") : QStringLiteral("话筒"),
                                music ? QStringLiteral("Music") : QStringLiteral("MIC"), &grid);
    grid->addWidget(Label(group, {}, QStringLiteral("增益"), QStringLiteral("Gain")), 0, 1);
    grid->addWidget(Label(group, {}, QStringLiteral("上限"), QStringLiteral("Upper")), 0, 2);
    grid->addWidget(Label(group, {}, QStringLiteral("下限"), QStringLiteral("Lower")), 0, 3);
    const struct {
        const char* chinese;
        const char* english;
    } rows[] = {{"低音", "Bass"}, {"中音", "Mid"}, {"高音", "Treble"}};
    int r = 1;
    for (const auto& row : rows) {
        grid->addWidget(
            Label(group, {}, QString::fromUtf8(row.chinese), QString::fromUtf8(row.english)), r, 0);
        // The band's gain as the second tab shows it, then its limits.
        const std::string band = block + std::to_string(r);
        const Parameter& gain = ParameterNamed(band + ".gain");
        const std::string& readout = Bindings().at(gain.viewTag).readout;
        Edit* shown = NumberEdit(group, Name(readout), gain.kind);
        grid->addWidget(shown, r, 1);
        // The first tab's gain edit shows its value here too; this edit
        // stands for the slot while this tab shows.
        const auto bandIndex = static_cast<std::size_t>(music ? r - 1 : r + 2);
        // When the gain's view tag is not bound to an edit, the first tab's slot in gainEdits is
        // left as it was.
        if (auto* first = bindings.at(gain.viewTag)->as<EditBinding>()) {
            first->setReadout(shown);
            gainEdits[0][bandIndex] = &first->edit();
        }
        bindings.make<EditBinding>(*shown, nullptr, shown);
        gainEdits[1][bandIndex] = shown;
        int column = 2;
        // Upper then lower, in columns 2 and 3, under the headers set above.
        for (const char* limit : {".gain_max", ".gain_min"}) {
            const Parameter& edge = ParameterNamed(band + limit);
            Edit* edit = NumberEdit(group, ControlName(edge), edge.kind);
            grid->addWidget(edit, r, column++);
            Bind<EditBinding>(bindings, edge.viewTag, *edit, nullptr, nullptr);
        }
        ++r;
    }
    // Row 4, below the last band, takes the spare height.
    grid->setRowStretch(r, 1);
    return group;
}

TabSheet* userLimitTab(QWidget* parent, BindingRegistry& bindings, WindowControls::Pages& made) {
    TabSheet* sheet = Sheet(parent, QStringLiteral("auxUserLimitSheet"),
                            QStringLiteral("用户均衡限制"), QStringLiteral("User EQ limits"));
    auto* layout = new QHBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* step = new QVBoxLayout;
    // The gain step is offered as a choice from AuxGainStepItems, captioned above it.
    const Parameter& gainStep = ParameterNamed("aux.gain_step");
    step->addWidget(CaptionLabel(sheet, gainStep));
    ComboBox* steps = Combo(sheet, ControlName(gainStep), AuxGainStepItems(), gainStep.kind);
    step->addWidget(steps);
    Bind<ChoiceBinding>(bindings, gainStep.viewTag, *steps, nullptr);
    step->addStretch(1);
    layout->addLayout(step);
    // Music fills indices 0..2 of both tabs' gain edits and mic 3..5, so together the two groups
    // fill all six.
    layout->addWidget(limitGroup(sheet, true, bindings, made.auxGainEdits));
    layout->addWidget(limitGroup(sheet, false, bindings, made.auxGainEdits));
    layout->addStretch(1);
    return sheet;
}

} // namespace

TabSheet* AuxSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls) {
    TabSheet* sheet =
        Sheet(parent, QStringLiteral("auxSheet"), QStringLiteral("后置"), QStringLiteral("Rear"));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pages = controls.pages.auxPages = Make<PageControl>(sheet, QStringLiteral("auxPages"));
    pages->addSheet(startVolumeTab(pages, bindings, controls));
    pages->addSheet(userLimitTab(pages, bindings, controls.pages));
    // Tab headers are hidden; the page shown is chosen through controls.pages.auxPages.
    pages->setTabsShown(false);
    layout->addWidget(pages);
    return sheet;
}

} // namespace kdsp::build
