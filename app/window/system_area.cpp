/*
 * Builds the settings area beside the main pages: a page control holding a main-settings sheet, a
 * system-settings sheet and a hidden sheet, in that order. Each sheet hands the widgets it makes
 * to `controls.settings`, and the mode buttons to `controls.groups`, so the console can reach them
 * later. Both visible sheets start with a volumeGroup and fill the same three VolumeChannel
 * entries: the first sheet sets each channel's `current` bar and its markers, the second its
 * `maximum` bar. Volume bars and the mode box are bound through `bindings`. The password, address
 * and file widgets are only created and placed.
 */
#include "app/window/builder.h"
#include "app/window/control_names.h"
#include "app/window/parts.h"
#include "app/window/pictures.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QMenu>

namespace kdsp::build {

namespace {

// The three volume bars of one group: the current volumes
// (`volumes` "system.volume") or the maximum ones ("system.volume.max").
// Hands each channel's bar to its member `bars` of `made`, and its markers
// where it has them.
GroupBox* volumeGroup(QWidget* parent, std::string_view volumes, const QString& chinese,
                      const QString& english, bool markers, BindingRegistry& bindings,
                      std::array<WindowControls::VolumeChannel, 3>& made,
                      TrackBar* WindowControls::VolumeChannel::*bars) {
    QGridLayout* grid = nullptr;
    GroupBox* group = GridGroup(parent, {}, chinese, english, &grid);
    const struct {
        const char* parameter;
        const char* startMarker;
        const char* valueLabel;
    } channels[] = {
        {"music", "musicStartMarker", "musicVolumeValue"},
        {"mic", "micStartMarker", "micVolumeValue"},
        {"effect", "effectStartMarker", "effectVolumeValue"},
    };
    // `r` is both the grid row and the index into `made`. The three rows of `channels` fill
    // made[0] to made[2] in music, mic, effect order.
    int r = 0;
    for (const auto& channel : channels) {
        WindowControls::VolumeChannel& v = made[static_cast<std::size_t>(r)];
        // The parameter name is the prefix plus the channel. For example, "system.volume" and
        // "mic" give "system.volume.mic".
        const Parameter& volume = ParameterNamed(std::string(volumes) + "." + channel.parameter);
        grid->addWidget(CaptionLabel(group, volume), r, 0);
        TrackBar* bar = ParameterBar(group, volume);
        StatusPane* pane = ParameterPane(group, volume);
        grid->addWidget(bar, r, 1);
        grid->addWidget(pane, r, 2);
        // BindBar ties bar and pane to the parameter in `bindings`. The bar is then stored through
        // the member pointer, so the same loop fills `current` on one sheet and `maximum` on the
        // other.
        BindBar(bindings, volume, bar, pane);
        v.*bars = bar;
        if (markers) {
            // Placed beside the bar by the volume editor; hidden until then.
            // The maximum's marker carries the address it is dragged to.
            const Parameter& maximum =
                ParameterNamed(std::string("system.volume.max.") + channel.parameter);
            // Two markers per channel. The start marker (isMaximum false, blue) has a fixed object
            // name. The maximum marker (red) is named from the maximum parameter's name.
            for (const bool isMaximum : {false, true}) {
                auto* image =
                    Make<MarkerImage>(group, isMaximum ? Name(MarkerName(maximum.name))
                                                       : QString::fromLatin1(channel.startMarker));
                (isMaximum ? v.maximumMarker : v.startMarker) = image;
                image->setPixmap(pictures::VolumeMarker(isMaximum));
                image->setFixedSize(8, 8);
                image->setVisible(false);
                // Only the maximum marker gets a tag: the view tag of the channel's
                // "system.volume.max." parameter.
                if (isMaximum)
                    image->setTag(maximum.viewTag);
            }
            // The value label is made only when markers are asked for, so the maximum sheet never
            // sets `value`.
            v.value = Make<StyledLabel>(group, QString::fromLatin1(channel.valueLabel));
            v.value->setVisible(false);
        }
        ++r;
    }
    // Only the bar column grows with the group's width.
    grid->setColumnStretch(1, 1);
    return group;
}

// Builds sheet 0, top to bottom: current volumes with markers, the factory mode buttons, the
// password pair, and the address and port edits, with a stretch under them.
TabSheet* mainSettings(QWidget* parent, BindingRegistry& bindings, WindowControls& controls) {
    WindowControls::Settings& made = controls.settings;
    TabSheet* sheet = Sheet(parent, QStringLiteral("mainSettingsSheet"), QStringLiteral("主控界面"),
                            QStringLiteral("Main Setting"));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addWidget(volumeGroup(sheet, "system.volume", QStringLiteral("音量"),
                                  QStringLiteral("Volume"), true, bindings, made.volumes,
                                  &WindowControls::VolumeChannel::current));

    auto* modes = Make<GroupBox>(sheet, QStringLiteral("factoryModeGroup"));
    auto* modeLayout = new QGridLayout(modes);
    modeLayout->setContentsMargins(4, 4, 4, 4);
    modeLayout->setSpacing(2);
    modeLayout->addWidget(
        Label(modes, {}, QStringLiteral("调用模式："), QStringLiteral("User mode setting：")), 0, 0,
        1, 4);
    // One button is made for each entry of FactoryModeButtonNames and stored at the same index in
    // controls.groups.factoryModeButtons. The first six are captioned 1 to 6 and any after them
    // "...". They are placed four per row from grid row 1, under the caption in row 0; for
    // example, i = 5 goes to row 2, column 1.
    for (std::size_t i = 0; i < FactoryModeButtonNames.size(); ++i) {
        const QString caption = i < 6 ? QString::number(i + 1) : QStringLiteral("...");
        BitmapButton* button = controls.groups.factoryModeButtons[i] =
            Bitmap(modes, Name(FactoryModeButtonNames[i]), caption);
        button->setMinimumWidth(30);
        modeLayout->addWidget(button, 1 + static_cast<int>(i) / 4, static_cast<int>(i) % 4);
    }
    layout->addWidget(modes);

    QGridLayout* grid = nullptr;
    GroupBox* password =
        GridGroup(sheet, QStringLiteral("passwordGroup"), QStringLiteral("联机密码"),
                  QStringLiteral("Device password"), &grid);
    grid->addWidget(Label(password, {}, QStringLiteral("旧密码"), QStringLiteral("Old")), 0, 0);
    auto* oldPassword = made.oldPassword = Make<Edit>(password, QStringLiteral("oldPasswordEdit"));
    // Both password edits take at most four characters.
    oldPassword->setMaxLength(4);
    grid->addWidget(oldPassword, 0, 1);
    made.checkPassword =
        Bitmap(password, QStringLiteral("checkPasswordButton"), QStringLiteral("确定"));
    grid->addWidget(made.checkPassword, 0, 2);
    grid->addWidget(Label(password, {}, QStringLiteral("新密码"), QStringLiteral("New")), 1, 0);
    auto* newPassword = made.newPassword = Make<Edit>(password, QStringLiteral("newPasswordEdit"));
    newPassword->setMaxLength(4);
    // The new-password edit hides what is typed and starts disabled. The old-password edit keeps
    // the default echo mode, so its text is shown.
    newPassword->setEchoMode(QLineEdit::Password);
    newPassword->setEnabled(false);
    grid->addWidget(newPassword, 1, 1);
    made.changePassword =
        Bitmap(password, QStringLiteral("changePasswordButton"), QStringLiteral("修改"));
    grid->addWidget(made.changePassword, 1, 2);
    layout->addWidget(password);

    GroupBox* network = GridGroup(sheet, {}, QStringLiteral("IP地址/端口："),
                                  QStringLiteral("IP Address/Port:"), &grid);
    auto* host = made.host = Make<Edit>(network, QStringLiteral("hostEdit"));
    // Host and port start with preset text that the user can edit.
    host->setText(QStringLiteral("192.168.1.200"));
    grid->addWidget(host, 0, 0);
    auto* port = made.port = Make<Edit>(network, QStringLiteral("portEdit"));
    port->setText(QStringLiteral("8899"));
    port->setMaximumWidth(60);
    grid->addWidget(port, 0, 1);
    layout->addWidget(network);
    layout->addStretch(1);
    return sheet;
}

// Stores and recalls the box's system modes.
GroupBox* systemModeGroup(QWidget* sheet, BindingRegistry& bindings,
                          WindowControls::ModeGroup& made) {
    QGridLayout* grid = nullptr;
    GroupBox* modes =
        GridGroup(sheet, QStringLiteral("systemModeGroup"), QStringLiteral("保存 / 调用模式"),
                  QStringLiteral("Save / Load mode"), &grid);
    grid->addWidget(Label(modes, {}, QStringLiteral("模式"), QStringLiteral("Mode")), 0, 0);
    const Parameter& mode = ParameterNamed("system.mode");
    auto* box = made.box = Make<ComboBox>(modes, ControlName(mode));
    grid->addWidget(box, 0, 1, 1, 2);
    // The combo box is bound to the "system.mode" parameter by its view tag, through a
    // ChoiceBinding.
    Bind<ChoiceBinding>(bindings, mode.viewTag, *box, nullptr);
    grid->addWidget(Label(modes, {}, QStringLiteral("名称"), QStringLiteral("Name")), 1, 0);
    auto* name = made.name = Make<Edit>(modes, QStringLiteral("systemModeNameEdit"));
    // Mode names are limited to 20 characters.
    name->setMaxLength(20);
    grid->addWidget(name, 1, 1, 1, 2);
    made.recall = Bitmap(modes, QStringLiteral("systemModeRecall"), QStringLiteral("调用设备模式"));
    grid->addWidget(made.recall, 2, 1);
    made.store = Bitmap(modes, QStringLiteral("systemModeStore"), QStringLiteral("保存设备模式"));
    grid->addWidget(made.store, 2, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return modes;
}

// Builds sheet 1: the maximum volumes without markers, the first mode group, the key-lock option
// pair, and the PC file group, which takes the sheet's spare height.
TabSheet* systemSettings(QWidget* parent, BindingRegistry& bindings,
                         WindowControls::Settings& made) {
    TabSheet* sheet = Sheet(parent, QStringLiteral("systemSettingsSheet"),
                            QStringLiteral("系统设定"), QStringLiteral("System setting"));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    // The same three channels as on sheet 0, but written into `maximum` of made.volumes, the array
    // the main sheet already filled.
    layout->addWidget(volumeGroup(sheet, "system.volume.max", QStringLiteral("最大音量"),
                                  QStringLiteral("Maximum volume"), false, bindings, made.volumes,
                                  &WindowControls::VolumeChannel::maximum));

    // Only modes[0] of `made.modes` is filled here.
    layout->addWidget(systemModeGroup(sheet, bindings, made.modes[0]));

    auto* lock = new QHBoxLayout;
    lock->addWidget(
        Label(sheet, {}, QStringLiteral(" 联机密码/键盘锁"), QStringLiteral(" Password/Key lock")),
        1);
    // The pair is stored off first and on second, with 0 and 1 as the buttons' last arguments.
    made.keyLock = {OptionButton(sheet, QStringLiteral("keyLockOff"), QStringLiteral("禁用"), 0),
                    OptionButton(sheet, QStringLiteral("keyLockOn"), QStringLiteral("启用"), 1)};
    lock->addWidget(made.keyLock[0]);
    lock->addWidget(made.keyLock[1]);
    layout->addLayout(lock);

    QGridLayout* grid = nullptr;
    GroupBox* files =
        GridGroup(sheet, {}, QStringLiteral("电脑文件"), QStringLiteral("PC files"), &grid);
    grid->addWidget(
        Bitmap(files, QStringLiteral("oneModeFileButton"), QStringLiteral("单模式参数")), 0, 0);
    grid->addWidget(Bitmap(files, QStringLiteral("allModesFileButton"), QStringLiteral("整机参数")),
                    0, 1);
    // The file group's widgets go to files[0]. The list, name edit, and save and load buttons
    // share the grid's two columns, and the list's row takes the extra height.
    WindowControls::FileGroup& setups = made.files[0];
    auto* list = setups.list = Make<ListGrid>(files, QStringLiteral("setupFileList"));
    list->setHorizontalHeaderLabels({QStringLiteral("NO."), QStringLiteral("File Name")});
    list->setMinimumHeight(60);
    // CustomContextMenu makes the list emit customContextMenuRequested with a point in its own
    // coordinates instead of showing a default menu. The lambda maps that point to the screen
    // before popping up the delete menu.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->addWidget(list, 1, 0, 1, 2);
    setups.name = Make<Edit>(files, QStringLiteral("setupFileNameEdit"));
    grid->addWidget(setups.name, 2, 0, 1, 2);
    setups.save = Bitmap(files, QStringLiteral("setupFileSave"), QStringLiteral("保存数据到电脑"));
    grid->addWidget(setups.save, 3, 0);
    setups.load = Bitmap(files, QStringLiteral("setupFileLoad"), QStringLiteral("上传数据到设备"));
    grid->addWidget(setups.load, 3, 1);
    grid->setRowStretch(1, 1);
    auto* menu = Make<QMenu>(files, QStringLiteral("setupFileMenu"));
    auto* item = setups.remove = menu->addAction(QStringLiteral("刪除"));
    item->setObjectName(QStringLiteral("setupFileDelete"));
    // The action's data carries an English word beside its Chinese text.
    item->setData(QStringLiteral("Delete"));
    // Using `menu` as the receiver ties the connection to the menu's lifetime, so the connection
    // is removed if the menu is destroyed.
    QObject::connect(list, &QWidget::customContextMenuRequested, menu,
                     [menu, list](const QPoint& at) { menu->popup(list->mapToGlobal(at)); });
    layout->addWidget(files, 1);
    return sheet;
}

// Its tab is hidden and nothing on it is reachable.
TabSheet* hiddenSettings(QWidget* parent, WindowControls::OptionPair& userManager) {
    TabSheet* sheet = Sheet(parent, QStringLiteral("factorySettingsSheet"),
                            QStringLiteral("工厂设定"), QStringLiteral("Factory setting"));
    auto* layout = new QHBoxLayout(sheet);
    userManager = {OptionButton(sheet, QStringLiteral("roleUser"), QStringLiteral("用户"), 0),
                   OptionButton(sheet, QStringLiteral("roleManager"), QStringLiteral("管理员"), 1)};
    layout->addWidget(userManager[0]);
    layout->addWidget(userManager[1]);
    layout->addWidget(Bitmap(sheet, QStringLiteral("roleConfirm"), QStringLiteral("确定")));
    // findChildren searches recursively by default, so every widget on the sheet is hidden, the
    // three buttons included.
    for (QWidget* child : sheet->findChildren<QWidget*>())
        child->setVisible(false);
    return sheet;
}

} // namespace

// Makes the settings area: a group box holding the three sheets in a page control, kept between
// 250 and 290 pixels wide.
QWidget* SystemArea(QWidget* window, BindingRegistry& bindings, WindowControls& controls) {
    auto* area = Make<GroupBox>(window, QStringLiteral("settingsArea"));
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* pages = controls.settings.pages =
        Make<PageControl>(area, QStringLiteral("settingsPages"));
    // Sheets are added in order and get indexes 0, 1 and 2. The setTabVisible(2, false) call below
    // relies on the hidden sheet being third.
    pages->addSheet(mainSettings(pages, bindings, controls));
    pages->addSheet(systemSettings(pages, bindings, controls.settings));
    pages->addSheet(hiddenSettings(pages, controls.settings.userManager));
    pages->setTabVisible(2, false);
    layout->addWidget(pages);
    area->setMinimumWidth(250);
    area->setMaximumWidth(290);
    return area;
}

} // namespace kdsp::build
