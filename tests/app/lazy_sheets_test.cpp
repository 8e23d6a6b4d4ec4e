#include "console_fixture.h"
#include "shown_values.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <string>
#include <vector>

namespace kdsp::test {
namespace {

// What a sheet shows of every named widget: texts, values, captions in both
// languages, tooltips, and whether it is enabled and shown.
std::vector<std::string> ShownOn(QWidget& sheet) {
    std::vector<std::string> shown;
    for (QWidget* widget : sheet.findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (name.isEmpty())
            continue;
        QString line = name + (widget->isEnabled() ? " enabled" : " disabled") +
                       (widget->isVisibleTo(&sheet) ? " shown" : " hidden") +
                       " tip:" + widget->toolTip();
        if (Control* control = AsControl(widget))
            line += " caption:" + control->caption() + "/" + control->otherCaption();
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            line += " text:" + edit->text();
        if (auto* slider = qobject_cast<QAbstractSlider*>(widget))
            line += " value:" + QString::number(slider->value());
        if (auto* box = qobject_cast<QComboBox*>(widget))
            line += " item:" + QString::number(box->currentIndex()) + "/" +
                    QString::number(box->count()) + " " + box->currentText();
        if (auto* button = qobject_cast<BitmapButton*>(widget))
            line += " look:" + QString::number(static_cast<int>(button->look())) +
                    " state:" + QString::number(button->state());
        if (auto* label = qobject_cast<StyledLabel*>(widget))
            line += label->opaque() ? " opaque" : "";
        shown.push_back(line.toStdString());
    }
    for (const QAction* item : sheet.findChildren<QAction*>())
        shown.push_back((item->objectName() + " item:" + item->text()).toStdString());
    return shown;
}

// A second console beside the fixture's, whose sheets are built before
// anything changes: what a sheet built later must show too.
struct EarlyConsole {
    EarlyConsole() {
        window.show();
        console.start();
    }
    void click(const char* name) {
        window.control<QAbstractButton>(QString::fromLatin1(name))->click();
    }
    // Shows a sheet as its tab does; a sheet without a tab is only built.
    void show(const char* tab, int sheet) {
        if (tab != nullptr)
            click(tab);
        else
            window.buildSheet(sheet);
    }

    RecordingSink sink;
    RecordingPrompter prompter;
    MainWindow window;
    ParameterStore parameters = StartupStore();
    Console console{window, parameters, sink, prompter};
};

struct LazySheet {
    const char* tab;
    int sheet;
};

// The system sheet has no tab of its own. The auxiliary sheet is left out:
// one built early keeps, in the gain edits of its tab not shown, the
// builder's values until that tab is shown, and one built late shows the
// values there at once; showing a tab sets its edits either way.
const LazySheet LazySheets[] = {
    {"viewSelectorMic1", sheet::Mic},      {"viewSelectorEffect", sheet::Effect},
    {"viewSelectorMain", sheet::Output},   {"viewSelectorSurround", sheet::Output},
    {"viewSelectorRecord", sheet::Record}, {"viewSelectorDynamicEq", sheet::DynamicEq},
    {"viewSelectorHint", sheet::Hint},     {nullptr, sheet::System},
};

// Every stored value moved off its start, as a download of another box's
// image brings it; nothing is sent.
void DownloadAnotherImage(Console& console) {
    ParameterStore& store = console.model().store();
    for (const Parameter& p : Parameters().all()) {
        if (pageOf(p.tag) <= PageVolume && p.upper > p.lower)
            store.setValue(p.tag, p.lower + 1 + (p.upper - p.lower) / 3);
    }
    console.refreshAfterDownload();
}

TEST_F(ConsoleTest, OnlyTheMusicSheetIsBuiltUntilATabIsChosen) {
    for (const LazySheet& lazy : LazySheets) {
        SCOPED_TRACE(lazy.sheet);
        EXPECT_FALSE(window.controls().built(lazy.sheet));
    }
    EXPECT_TRUE(window.controls().built(sheet::Music));
    clickTab("viewSelectorMain");
    EXPECT_TRUE(window.controls().built(sheet::Output));
    EXPECT_FALSE(window.controls().built(sheet::Mic));
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(ConsoleTest, ASheetFirstShownLateShowsWhatASheetBuiltEarlyShows) {
    for (const LazySheet& lazy : LazySheets) {
        SCOPED_TRACE(lazy.sheet);
        EarlyConsole late;
        EarlyConsole early;
        early.show(lazy.tab, lazy.sheet);
        early.click("viewSelectorMusic");
        ASSERT_TRUE(early.window.controls().built(lazy.sheet));
        ASSERT_FALSE(late.window.controls().built(lazy.sheet));

        for (EarlyConsole* rig : {&early, &late}) {
            DownloadAnotherImage(rig->console);
            rig->click("languageButton");
            // Automatic output mode greys the output sheet.
            rig->click("outputModeAuto");
            rig->show(lazy.tab, lazy.sheet);
        }
        QWidget& built = *late.window.pageArea()->widget(lazy.sheet);
        EXPECT_EQ(ShownOn(built), ShownOn(*early.window.pageArea()->widget(lazy.sheet)));
        EXPECT_EQ(ShownDifferingFromStore(late.console), ShownDifferingFromStore(early.console));
        EXPECT_EQ(late.sink.sent, early.sink.sent) << "nothing more is sent for a sheet built";
    }
}

} // namespace
} // namespace kdsp::test
