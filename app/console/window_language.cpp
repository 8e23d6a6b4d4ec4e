/*
 * Switches the window's captions between its two languages. Controls of the caption-bearing kinds
 * hold both captions and trade them, and menu actions trade their text and data. Bitmap buttons
 * are captioned afresh from the table below, by object name. The trades are toggles that flip
 * whatever is shown, while the table sets the same text whatever was there before. ShowSheetIn
 * applies the same steps to one newly built sheet.
 */
#include "app/console/window_language.h"

#include "app/controls/buttons.h"
#include "app/qt_text.h"
#include "app/window/main_window.h"

#include <QAction>
#include <initializer_list>

namespace kdsp {

namespace {

// One caption pair, shared by every object name listed in controls.
struct NamedCaption {
    std::initializer_list<const char*> controls;
    Bilingual text;
};

// Bitmap buttons carry no other caption, so their texts come from here, by
// their object names.
// unlockConfirm and auxHintModeRecall are listed too, so no Chinese stays on
// an English screen.
const NamedCaption BitmapCaptions[] = {
    {{"spectrumSwitch"}, "频谱", "Spectrum"},
    {{"lowTriggerSwitch"}, "低触发", "Normal"},
    {{"channelLinkSame"}, "同步", "SYNC"},
    {{"eqResetButton"}, "EQ重置", "EQ Reset"},
    {{"outputModeManual"}, "手动", "Manual"},
    {{"outputModeAuto"}, "自动", "Auto"},
    {{"outputModeSing"}, "唱歌", "Sing"},
    {{"outputModeDisco"}, "热舞", "Disco"},
    {{"systemModeRecall", "hintModeRecall", "auxHintModeRecall"}, "调用设备模式", "Load Mode"},
    {{"systemModeStore", "hintModeStore"}, "保存设备模式", "Save Mode"},
    {{"roleConfirm", "checkPasswordButton", "unlockConfirm"}, "确定", "OK"},
    {{"changePasswordButton"}, "修改", "Modify"},
    {{"oneModeFileButton"}, "单模式参数", "Alone Mode File"},
    {{"allModesFileButton"}, "整机参数", "All Mode File"},
    {{"setupFileLoad", "hintFileLoad"}, "上传数据到设备", "Load File data"},
    {{"setupFileSave", "hintFileSave"}, "保存数据到电脑", "Save Data to PC"},
    {{"keyLockOn", "system.volume.per_mode.on", "system.lr_locked.off"}, "启用", "Enable"},
    {{"keyLockOff", "system.volume.per_mode.off", "system.lr_locked.on"}, "禁用", "Disable"},
    {{"output.right.mute", "record.right.mute"}, "右静音", "R Mute"},
    {{"record.left.mute"}, "左静音", "L Mute"},
    {{"deq.1.trigger.off", "deq.2.trigger.off", "deq.3.trigger.off"}, "关闭", "Off"},
    {{"deq.1.trigger.below", "deq.2.trigger.below", "deq.3.trigger.below"}, "低启动", "Below"},
    {{"deq.1.trigger.above", "deq.2.trigger.above", "deq.3.trigger.above"}, "高启动", "Above"},
};

// Linear search; the first entry that lists the name wins, and a name listed nowhere gives
// nullptr, which leaves that button's caption as it is.
const Bilingual* captionOf(const QString& name) {
    for (const NamedCaption& named : BitmapCaptions) {
        for (const char* control : named.controls) {
            if (name == QLatin1String(control))
                return &named.text;
        }
    }
    return nullptr;
}

// Only these kinds carry an other caption to trade with.
bool swapsCaption(ControlKind kind) {
    switch (kind) {
    case ControlKind::PlainLabel:
    case ControlKind::Button:
    case ControlKind::GroupBox:
    case ControlKind::ToolButton:
    case ControlKind::TabSheet:
        return true;
    default:
        return false;
    }
}

void swapCaptions(QWidget& root) {
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    // findChildren returns descendants only, so the root is added to trade its own caption too.
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
        Control* control = AsControl(widget);
        if (control == nullptr || !swapsCaption(control->kind()))
            continue;
        const QString caption = control->caption();
        // Because the captions trade both ways, a second call brings back the first language.
        control->setCaption(control->otherCaption());
        control->setOtherCaption(caption);
    }
}

void captionBitmaps(QWidget& root, Language language) {
    for (BitmapButton* button : root.findChildren<BitmapButton*>()) {
        if (const Bilingual* caption = captionOf(button->objectName()))
            button->setCaption(QtText(caption->in(language)));
    }
}

// The delete menus carry their other language in the action's data.
void swapMenuItem(QAction& item) {
    // The shown text and the data trade places, so the data keeps the language not shown.
    const QString text = item.text();
    item.setText(item.data().toString());
    item.setData(text);
}

} // namespace

void ShowWindowIn(MainWindow& window, Language language, bool linkConnected) {
    // These trades ignore language and flip whatever is shown, so a call must come only when the
    // window shows the other language.
    swapCaptions(window);
    for (const WindowControls::FileGroup& files : window.controls().settings.files) {
        // A delete menu whose sheet is not built yet takes the language when
        // it is.
        if (files.remove != nullptr)
            swapMenuItem(*files.remove);
    }
    // Bitmap captions follow language itself, so they come out right whatever they showed before.
    captionBitmaps(window, language);
    const bool chinese = language == Language::Chinese;
    // connectButton names the command it gives: disconnect while connected.
    BitmapButton* link = window.controls().tabs.link;
    if (linkConnected)
        link->setCaption(chinese ? QStringLiteral("断开") : QStringLiteral("Unlink"));
    else
        link->setCaption(chinese ? QStringLiteral("联机") : QStringLiteral("Link"));
}

void ShowSheetIn(QWidget& sheet, Language language) {
    // A sheet is already in Chinese, so there is nothing to trade; for English each of its
    // captions is flipped once.
    if (language == Language::Chinese)
        return;
    swapCaptions(sheet);
    captionBitmaps(sheet, language);
    // Its delete menu, the only item of a sheet with its other language.
    for (QAction* item : sheet.findChildren<QAction*>()) {
        // Only actions whose data is a string carry the other language; the others are left alone.
        if (item->data().typeId() == QMetaType::QString)
            swapMenuItem(*item);
    }
}

} // namespace kdsp
