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

GroupBox* hintModeGroup(QWidget* parent, BindingRegistry& bindings) {
    QGridLayout* grid = nullptr;
    GroupBox* group =
        GridGroup(parent, QStringLiteral("hintModeGroup"), QStringLiteral("保存 / 调用模式"),
                  QStringLiteral("Save / Load mode"), &grid);
    grid->addWidget(Label(group, {}, QStringLiteral("模式"), QStringLiteral("Mode")), 0, 0);
    const Parameter& mode = ParameterNamed("system.hint_mode");
    auto* modes = Make<ComboBox>(group, ControlName(mode));
    grid->addWidget(modes, 0, 1);
    Bind<ChoiceBinding>(bindings, mode.viewTag, *modes, nullptr);
    grid->addWidget(Label(group, {}, QStringLiteral("名称"), QStringLiteral("Name")), 1, 0);
    auto* name = Make<Edit>(group, QStringLiteral("hintModeNameEdit"));
    name->setMaxLength(20);
    grid->addWidget(name, 1, 1);
    grid->addWidget(Bitmap(group, QStringLiteral("hintModeRecall"), QStringLiteral("调用设备模式")),
                    2, 0, 1, 2);
    grid->addWidget(Bitmap(group, QStringLiteral("hintModeStore"), QStringLiteral("保存设备模式")),
                    3, 0, 1, 2);

    auto* files = Make<ListGrid>(group, QStringLiteral("hintFileList"));
    files->setHorizontalHeaderLabels({QStringLiteral("NO."), QStringLiteral("File Name")});
    files->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->addWidget(files, 0, 2, 3, 2);
    grid->addWidget(Make<Edit>(group, QStringLiteral("hintFileNameEdit")), 3, 2, 1, 2);
    grid->addWidget(Bitmap(group, QStringLiteral("hintFileSave"), QStringLiteral("保存数据到电脑")),
                    4, 2);
    grid->addWidget(Bitmap(group, QStringLiteral("hintFileLoad"), QStringLiteral("上传数据到设备")),
                    4, 3);

    auto* menu = Make<QMenu>(group, QStringLiteral("hintFileMenu"));
    auto* item = menu->addAction(QStringLiteral("刪除"));
    item->setObjectName(QStringLiteral("hintFileDelete"));
    item->setData(QStringLiteral("Delete"));
    QObject::connect(files, &QWidget::customContextMenuRequested, menu,
                     [menu, files](const QPoint& at) { menu->popup(files->mapToGlobal(at)); });
    group->setVisible(false);
    return group;
}

} // namespace

TabSheet* HintSheet(QWidget* parent, BindingRegistry& bindings) {
    TabSheet* sheet = Sheet(parent, QStringLiteral("hintSheet"), QStringLiteral("中置"),
                            QStringLiteral("Center"));
    auto* layout = new QHBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* tabs = new QVBoxLayout;
    const struct {
        const char* name;
        const char* chinese;
        const char* english;
    } subTabs[] = {{"hintSelectorMusic", "音乐", "Music"},
                   {"hintSelectorMic1", "话筒1", "MIC 1"},
                   {"hintSelectorMic2", "话筒2", "MIC 2"},
                   {"hintSelectorSystem", "系统设定", "System"}};
    int tag = 0;
    for (const auto& subTab : subTabs) {
        ToolButton* button =
            Tab(sheet, QString::fromLatin1(subTab.name), QString::fromUtf8(subTab.chinese),
                QString::fromUtf8(subTab.english), tag++);
        button->setProperty("subTab", true);
        tabs->addWidget(button);
    }
    tabs->addStretch(1);
    layout->addLayout(tabs);

    GroupBox* bands = Group(sheet, {}, QStringLiteral("均衡"), QStringLiteral("EQ"));
    auto* bandLayout = new QVBoxLayout(bands);
    bandLayout->setContentsMargins(2, 0, 2, 2);
    bandLayout->addWidget(BandScrollBox(bands, QStringLiteral("hintBandStrip"), PageHint, 5,
                                        BandNumberLabelNames(4), bindings));
    layout->addWidget(bands);
    layout->addWidget(hintModeGroup(sheet, bindings), 1);
    layout->addStretch(0);
    return sheet;
}

} // namespace kdsp::build
