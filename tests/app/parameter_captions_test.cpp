// The parameter catalogue describes each parameter with the caption the
// window shows beside its control, and its range is the range of that
// control's track bar.
#include "app/window/control_names.h"
#include "console_fixture.h"
#include "every_tab.h"
#include "model/parameter_catalogue.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <set>

namespace kdsp::test {
namespace {

bool isBandPart(const Parameter& p) {
    switch (p.kind) {
    case ValueKind::BandType:
    case ValueKind::Frequency:
    case ValueKind::Gain:
    case ValueKind::Q:
        return true;
    default:
        return false;
    }
}

PlainLabel* labelAt(QGridLayout* grid, int row, int column) {
    QLayoutItem* item = grid->itemAtPosition(row, column);
    return item != nullptr ? qobject_cast<PlainLabel*>(item->widget()) : nullptr;
}

// The text the window puts beside a control: the label of its grid row
// (with the column's header label, if any), the label just before it in a
// row or column of controls, or else the title of the group around it.
std::optional<Bilingual> windowCaption(const MainWindow& window, QWidget* control) {
    for (QGridLayout* grid : window.findChildren<QGridLayout*>()) {
        const int index = grid->indexOf(control);
        if (index < 0)
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        PlainLabel* label = labelAt(grid, row, 0);
        if (label == nullptr)
            break;
        Bilingual caption{label->caption().toStdString(), label->otherCaption().toStdString()};
        if (PlainLabel* header = row > 0 ? labelAt(grid, 0, column) : nullptr) {
            caption.chinese += header->caption().toStdString();
            caption.english += " " + header->otherCaption().toStdString();
        }
        return caption;
    }
    for (QBoxLayout* box : window.findChildren<QBoxLayout*>()) {
        const int index = box->indexOf(control);
        if (index <= 0)
            continue;
        if (auto* label = qobject_cast<PlainLabel*>(box->itemAt(index - 1)->widget()))
            return Bilingual{label->caption().toStdString(), label->otherCaption().toStdString()};
    }
    for (QWidget* parent = control->parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        if (auto* group = qobject_cast<GroupBox*>(parent))
            return Bilingual{group->caption().toStdString(), group->otherCaption().toStdString()};
    }
    return std::nullopt;
}

TEST(ParameterCaptions, AgreeWithTheLabelsBesideTheControls) {
    MainWindow window;
    BuildEverySheet(window);
    std::set<std::string> checked;
    int buttons = 0;
    for (const Parameter& p : Parameters().all()) {
        // Band captions are composed; a control shared by several
        // parameters shows the first one's caption at start-up.
        if (ControlNameOf(p).empty() || isBandPart(p) || !checked.insert(ControlNameOf(p)).second)
            continue;
        QWidget* control = window.control(QString::fromStdString(ControlNameOf(p)));
        ASSERT_NE(control, nullptr) << p.name << ": " << ControlNameOf(p);
        if (auto* button = qobject_cast<BitmapButton*>(control);
            button && !button->isPhaseButton()) {
            // A button is its own caption; its English text comes with the
            // language switch.
            EXPECT_EQ(button->caption().toStdString(), p.caption.chinese) << p.name;
            ++buttons;
            continue;
        }
        const auto caption = windowCaption(window, control);
        ASSERT_TRUE(caption.has_value()) << p.name << ": " << ControlNameOf(p);
        EXPECT_EQ(caption->chinese, p.caption.chinese) << p.name << ": " << ControlNameOf(p);
        EXPECT_EQ(caption->english, p.caption.english) << p.name << ": " << ControlNameOf(p);
    }
    EXPECT_GT(checked.size(), 100u);
    EXPECT_GT(buttons, 3);
}

TEST(ParameterCaptions, RangesAreTheTrackBarRanges) {
    MainWindow window;
    for (const Parameter& p : Parameters().all()) {
        auto* bar = window.control<TrackBar>(QString::fromStdString(ControlNameOf(p)));
        if (bar == nullptr)
            continue;
        // The second high-pass bar reaches the scale's last entry, which
        // every text limits back to 360.
        const int upper = ControlNameOf(p) == "music.main_hpf.freq" ? 361 : p.upper;
        EXPECT_EQ(bar->minimum(), p.lower) << p.name;
        EXPECT_EQ(bar->maximum(), upper) << p.name;
    }
}

// The output panel's delay and mute captions follow the output it shows.
TEST_F(ConsoleTest, OutputDelayAndMuteCaptionsFollowTheOutputShown) {
    const struct {
        const char* tab;
        const char* parameter;
    } outputs[] = {{"viewSelectorMain", "main.disco.left"},
                   {"viewSelectorSurround", "surround.disco.left"},
                   {"viewSelectorCenter", "center.disco"},
                   {"viewSelectorSub", "sub.disco"}};
    for (const auto& output : outputs) {
        clickTab(output.tab);
        const std::string prefix = output.parameter;
        const Parameter* delay = Parameters().find(prefix + ".delay");
        const Parameter* mute = Parameters().find(prefix + ".mute");
        ASSERT_NE(delay, nullptr);
        ASSERT_NE(mute, nullptr);
        auto* label = get<PlainLabel>("leftDelayLabel");
        EXPECT_EQ(label->caption().toStdString(), delay->caption.chinese) << output.tab;
        EXPECT_EQ(label->otherCaption().toStdString(), delay->caption.english) << output.tab;
        EXPECT_EQ(get<BitmapButton>("output.mute")->caption().toStdString(), mute->caption.chinese)
            << output.tab;
    }
}

} // namespace
} // namespace kdsp::test
