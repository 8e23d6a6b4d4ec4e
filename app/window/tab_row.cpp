/*
 * Builds the dark row of page tabs: one tab per view selector, then a stretch, the language
 * button, the link status label, the connect and disconnect buttons, and a hidden focus sink. The
 * tabs go to controls.groups.viewSelectors and the other widgets to controls.tabs.
 */
#include "app/window/builder.h"
#include "app/window/control_names.h"
#include "app/window/parts.h"

#include <QBoxLayout>

namespace kdsp::build {

QWidget* TabRow(QWidget* window, WindowControls& controls) {
    auto* row = Make<GroupBox>(window, QStringLiteral("tabRow"));
    row->setFixedHeight(36);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(2);

    // Read in step with ViewSelectorNames: entry i gives the captions and visibility of tab i, so
    // the table needs at least as many rows as there are names. The Hint and Start Vol tabs are
    // made but hidden.
    const struct {
        const char* chinese;
        const char* english;
        bool visible;
    } tabs[] = {
        {"音乐", "Music", true},
        {"动态均衡", "Dynamic EQ", true},
        {"麦克1", "MIC 1", true},
        {"麦克2", "MIC 2", true},
        {"效果", "Effect", true},
        {"主输出", "Main", true},
        {"环绕", "Surround", true},
        {"中置", "Center", true},
        {"超低音", "SUB", true},
        {"隐藏", "Hint", false},
        {"录音评分", "REC", true},
        {"辅助", "Other", true},
        // The start-volume page of an access code: named for what it
        // holds, so that it is not a second "辅助".
        {"起始音量", "Start Vol", false},
    };
    for (std::size_t i = 0; i < ViewSelectorNames.size(); ++i) {
        ToolButton* tab = Tab(row, Name(ViewSelectorNames[i]), QString::fromUtf8(tabs[i].chinese),
                              QString::fromUtf8(tabs[i].english), static_cast<int>(i));
        // This property is what the style sheet's QToolButton[pageTab="true"] rules match.
        tab->setProperty("pageTab", true);
        tab->setVisible(tabs[i].visible);
        layout->addWidget(tab);
        controls.groups.viewSelectors[i] = tab;
    }
    layout->addStretch(1);

    WindowControls::TabRow& made = controls.tabs;
    // Its Chinese caption is "English" and its English caption is Chinese, so it names the other
    // language.
    ToolButton* language = made.language =
        Tab(row, QStringLiteral("languageButton"), QStringLiteral("English"),
            QStringLiteral("中文"), 0);
    language->setProperty("pageTab", true);
    layout->addWidget(language);
    layout->addSpacing(10);

    PlainLabel* status = made.linkLabel =
        Label(row, QStringLiteral("linkStatusLabel"), QStringLiteral("设备未连接"),
              QStringLiteral("Off Line"));
    status->setMinimumWidth(90);
    status->setAlignment(Qt::AlignCenter);
    layout->addWidget(status);

    BitmapButton* link = made.link =
        Bitmap(row, QStringLiteral("connectButton"), QStringLiteral("联机"));
    link->setMinimumWidth(64);
    layout->addWidget(link);
    BitmapButton* unlink = made.unlink =
        Bitmap(row, QStringLiteral("disconnectButton"), QStringLiteral("断开"));
    // The disconnect button starts hidden beside the connect button.
    unlink->setVisible(false);
    layout->addWidget(unlink);

    // Takes the keyboard focus away from the edits when a tab is chosen.
    auto* sink = made.focusSink = Make<Edit>(row, QStringLiteral("editFocusSink"));
    // Zero size and no frame keep the sink out of sight while it can still take the focus.
    sink->setFixedSize(0, 0);
    sink->setFrame(false);
    layout->addWidget(sink);
    return row;
}

} // namespace kdsp::build
