/*
 * Builds the center sheet. It holds a column of four sub-tab buttons, an EQ group with a five-band
 * strip for the hint page, and a hidden group that stores and recalls device modes and data files.
 * Each control the console works with is written into WindowControls as it is created. The mode
 * box and band strip are bound to their parameters through the BindingRegistry. hintModeGroup
 * builds the mode-and-file group, which starts hidden, so at first only the tabs and the EQ strip
 * show.
 */
#include "app/window/band_strip.h"
#include "app/window/builder.h"
#include "app/window/control_names.h"
#include "app/window/sheets.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QMenu>

namespace kdsp::build {

namespace {

// Hands its mode group and file group to `modes` and `fileGroup`.
GroupBox* hintModeGroup(QWidget* parent, BindingRegistry& bindings,
                        WindowControls::ModeGroup& modes, WindowControls::FileGroup& fileGroup) {
    // GridGroup fills `grid` through its out-parameter, so it stays null until that call returns.
    QGridLayout* grid = nullptr;
    GroupBox* group =
        GridGroup(parent, QStringLiteral("hintModeGroup"), QStringLiteral("保存 / 调用模式"),
                  QStringLiteral("Save / Load mode"), &grid);
    grid->addWidget(Label(group, {}, QStringLiteral("模式"), QStringLiteral("Mode")), 0, 0);
    const Parameter& mode = ParameterNamed("system.hint_mode");
    ComboBox* box = modes.box = Make<ComboBox>(group, ControlName(mode));
    grid->addWidget(box, 0, 1);
    // Binds the mode box to the hint-mode parameter's view tag, so its choice follows that
    // parameter.
    Bind<ChoiceBinding>(bindings, mode.viewTag, *box, nullptr);
    grid->addWidget(Label(group, {}, QStringLiteral("名称"), QStringLiteral("Name")), 1, 0);
    auto* name = modes.name = Make<Edit>(group, QStringLiteral("hintModeNameEdit"));
    name->setMaxLength(20);
    grid->addWidget(name, 1, 1);
    modes.recall = Bitmap(group, QStringLiteral("hintModeRecall"), QStringLiteral("调用设备模式"));
    // Recall and store each span both columns, in rows 2 and 3, under the mode box and the name
    // edit.
    grid->addWidget(modes.recall, 2, 0, 1, 2);
    modes.store = Bitmap(group, QStringLiteral("hintModeStore"), QStringLiteral("保存设备模式"));
    grid->addWidget(modes.store, 3, 0, 1, 2);

    auto* files = fileGroup.list = Make<ListGrid>(group, QStringLiteral("hintFileList"));
    files->setHorizontalHeaderLabels({QStringLiteral("NO."), QStringLiteral("File Name")});
    files->setContextMenuPolicy(Qt::CustomContextMenu);
    // The file list fills columns 2 to 3 of rows 0 to 2, beside the mode controls. The file-name
    // edit and the save and load buttons stack under it in rows 3 and 4.
    grid->addWidget(files, 0, 2, 3, 2);
    fileGroup.name = Make<Edit>(group, QStringLiteral("hintFileNameEdit"));
    grid->addWidget(fileGroup.name, 3, 2, 1, 2);
    fileGroup.save =
        Bitmap(group, QStringLiteral("hintFileSave"), QStringLiteral("保存数据到电脑"));
    grid->addWidget(fileGroup.save, 4, 2);
    fileGroup.load =
        Bitmap(group, QStringLiteral("hintFileLoad"), QStringLiteral("上传数据到设备"));
    grid->addWidget(fileGroup.load, 4, 3);

    auto* menu = Make<QMenu>(group, QStringLiteral("hintFileMenu"));
    auto* item = fileGroup.remove = menu->addAction(QStringLiteral("刪除"));
    item->setObjectName(QStringLiteral("hintFileDelete"));
    // The action's text is the Chinese word and its data carries the English one.
    item->setData(QStringLiteral("Delete"));
    // With the custom policy the list emits customContextMenuRequested with a point in its own
    // coordinates. mapToGlobal turns that into the screen point that popup needs.
    QObject::connect(files, &QWidget::customContextMenuRequested, menu,
                     [menu, files](const QPoint& at) { menu->popup(files->mapToGlobal(at)); });
    // The group starts hidden, unlike the rest of the sheet.
    group->setVisible(false);
    return group;
}

} // namespace

TabSheet* HintSheet(QWidget* parent, BindingRegistry& bindings, WindowControls& controls) {
    TabSheet* sheet = Sheet(parent, QStringLiteral("hintSheet"), QStringLiteral("中置"),
                            QStringLiteral("Center"));
    auto* layout = new QHBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* tabs = new QVBoxLayout;
    // In the order of the selector names.
    const struct {
        const char* chinese;
        const char* english;
    } subTabs[] = {
        {"音乐", "Music"}, {"话筒1", "MIC 1"}, {"话筒2", "MIC 2"}, {"系统设定", "System"}};
    for (std::size_t i = 0; i < HintSelectorNames.size(); ++i) {
        // Button i is stored in hintSelectors[i] and given i as its tab number.
        ToolButton* button = controls.groups.hintSelectors[i] =
            Tab(sheet, Name(HintSelectorNames[i]), QString::fromUtf8(subTabs[i].chinese),
                QString::fromUtf8(subTabs[i].english), static_cast<int>(i));
        button->setProperty("subTab", true);
        tabs->addWidget(button);
    }
    tabs->addStretch(1);
    layout->addLayout(tabs);

    GroupBox* bands = Group(sheet, {}, QStringLiteral("均衡"), QStringLiteral("EQ"));
    auto* bandLayout = new QVBoxLayout(bands);
    bandLayout->setContentsMargins(2, 0, 2, 2);
    // Five bands of page PageHint. Sheet index 4 picks both the number-label names and the
    // numberLabels[4] list that receives the labels.
    bandLayout->addWidget(BandScrollBox(bands, QStringLiteral("hintBandStrip"), PageHint, 5,
                                        BandNumberLabelNames(4), bindings,
                                        controls.groups.numberLabels[4]));
    layout->addWidget(bands);
    // Slot 1 of settings.modes and of settings.files receives this sheet's mode and file controls.
    controls.pages.hintModeGroup =
        hintModeGroup(sheet, bindings, controls.settings.modes[1], controls.settings.files[1]);
    // Stretch 1 gives the mode group the spare width, while the tabs and the EQ group keep their
    // size hints.
    layout->addWidget(controls.pages.hintModeGroup, 1);
    layout->addStretch(0);
    return sheet;
}

} // namespace kdsp::build
