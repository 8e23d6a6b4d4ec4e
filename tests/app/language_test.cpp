/*
 * Checks that the language button swaps every control's caption and back without sending anything,
 * that choosing the language already shown changes nothing, and that prompts, the link status and
 * the link button show the text for the current language. textsOf snapshots every named control as
 * its object name mapped to both captions and its value kind, so a whole window can be compared
 * before and after a round trip. The fixture's console starts in Chinese, so one click on the
 * language button gives English and a second click returns to Chinese.
 */
#include "console_fixture.h"
#include "every_tab.h"

#include <QAction>
#include <map>
#include <tuple>

namespace kdsp::test {
namespace {

using CaptionTexts = std::map<QString, std::tuple<QString, QString, ValueKind>>;

// Both captions and the value kind of every named control.
CaptionTexts textsOf(MainWindow& window) {
    // Keyed by object name: unnamed controls are skipped because they could not be matched between
    // two snapshots, and two controls sharing a name would keep only the later one.
    CaptionTexts texts;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        Control* control = AsControl(widget);
        if (control != nullptr && !widget->objectName().isEmpty())
            texts[widget->objectName()] = {control->caption(), control->otherCaption(),
                                           control->valueKind()};
    }
    return texts;
}

TEST_F(ConsoleTest, TheLanguageRoundTripRestoresEveryCaption) {
    // Sheets are built only when their tab is shown, so every tab is chosen first to get all their
    // controls into the snapshot before the language changes.
    ChooseEveryTab(window);
    clickTab("viewSelectorMain");
    const CaptionTexts chinese = textsOf(window);
    auto* language = get<ToolButton>("languageButton");

    language->click();
    EXPECT_EQ(console.language(), Language::English);
    // While English is shown, the button offers the other language under its own name.
    EXPECT_EQ(language->caption(), QStringLiteral("中文"));
    struct Case {
        const char* control;
        const char* caption;
    } english[] = {
        {"viewSelectorMusic", "Music"},        {"viewSelectorAux", "Other"},
        {"mainSettingsSheet", "Main Setting"}, {"linkStatusLabel", "Off Line"},
        {"channelLinkSame", "SYNC"},           {"system.lr_locked.off", "Enable"},
        {"deq.3.trigger.above", "Above"},      {"connectButton", "Link"},
        {"outputLimiterGroup", "Main Limit"},  {"output.mute", "L Mute"},
        {"inputGainLabel", "RCA1 Vol"},        {"unlockConfirm", "OK"},
    };
    // The control's name goes with each failure, so a wrong caption points at its control.
    for (const Case& c : english)
        EXPECT_EQ(AsControl(get(c.control))->caption(), QString::fromUtf8(c.caption)) << c.control;
    EXPECT_EQ(get<ComboBox>("music.input.source")->itemText(0), "AUTO");
    EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("setupFileDelete"))->text(), "Delete");
    // Band types and value kinds are no language.
    EXPECT_EQ(get<StyledLabel>("music.eq.3.type.high_shelf")->bandType(), 3);
    EXPECT_EQ(get<StatusPane>("music.hpf.freq.readout")->valueKind(),
              ValueKind::CrossoverFrequency);
    EXPECT_EQ(get<Edit>("music.eq.1.freq")->valueKind(), ValueKind::Frequency);

    language->click();
    EXPECT_EQ(console.language(), Language::Chinese);
    // The second click must give back every caption and value kind exactly as the Chinese snapshot
    // had them.
    EXPECT_EQ(textsOf(window), chinese);
    EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("setupFileDelete"))->text(),
              QStringLiteral("刪除"));
    // A language switch is display only: no frame reaches the box.
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(ConsoleTest, SettingTheLanguageShownChangesNothing) {
    const CaptionTexts before = textsOf(window);
    // The console already shows Chinese, so setting it again must change no caption.
    console.setLanguage(Language::Chinese);
    EXPECT_EQ(textsOf(window), before);
}

TEST_F(ConsoleTest, PromptsAndLinkTextsFollowTheLanguage) {
    // Each prompt carries both texts and the prompter receives only the one for the current
    // language: the Chinese text first, then the English one.
    console.showPrompt("已断开连接!", "Off Line!");
    console.setLanguage(Language::English);
    console.showPrompt("已断开连接!", "Off Line!");
    EXPECT_EQ(prompter.messages, (std::vector<std::string>{"已断开连接!", "Off Line!"}));

    console.showLinkStatus("设备已连接", "Online");
    EXPECT_EQ(get<PlainLabel>("linkStatusLabel")->caption(), "Online");
    console.setLinkButtonsConnected(true);
    EXPECT_EQ(get<BitmapButton>("connectButton")->caption(), "Unlink");
    // The status label and link button keep both of their texts, so switching back re-shows the
    // Chinese ones without being set again.
    console.setLanguage(Language::Chinese);
    EXPECT_EQ(get<PlainLabel>("linkStatusLabel")->caption(), QStringLiteral("设备已连接"));
    EXPECT_EQ(get<BitmapButton>("connectButton")->caption(), QStringLiteral("断开"));
}

} // namespace
} // namespace kdsp::test
