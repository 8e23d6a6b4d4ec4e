#include "app/controls/inputs.h"
#include "app/window/parts.h"
#include "console_fixture.h"
#include "every_tab.h"

#include <QAbstractItemView>
#include <QPixmap>
#include <QTest>
#include <functional>

namespace kdsp::test {
namespace {

// The window's style sheet reaches every choice box as its sheet is built;
// their popup lists wait until one is opened.
TEST_F(ConsoleTest, ChoiceBoxesMakeTheirListsWhenFirstOpened) {
    ChooseEveryTab(window);
    const QList<ComboBox*> boxes = window.findChildren<ComboBox*>();
    ASSERT_GT(boxes.size(), 50);
    for (ComboBox* box : boxes)
        EXPECT_FALSE(box->listMade()) << box->objectName().toStdString();
}

// Opened, the list looks like the box, and a choice made in it by keyboard
// is the user's and reaches the box.
TEST_F(ConsoleTest, AChoiceFromTheOpenedListIsSent) {
    clickTab("viewSelectorMic1");
    auto* type = get<ComboBox>("mic.eq.5.type");
    const int from = type->itemIndex();
    ASSERT_GE(from, 0);
    const bool down = from + 1 < type->count();
    type->showPopup();
    ASSERT_TRUE(type->listMade());
    QAbstractItemView* list = type->view();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->font(), type->font());
    EXPECT_EQ(list->model()->rowCount(), type->count());

    QTest::keyClick(list, down ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    const int chosen = down ? from + 1 : from - 1;
    EXPECT_EQ(type->itemIndex(), chosen);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], std::make_pair(makeTag(3, 35), chosen));
}

struct HintStep {
    const char* what;
    std::function<void(QComboBox&)> change;
};

struct HintCase {
    const char* what;
    QComboBox::SizeAdjustPolicy policy;
    int minimumContents;
    bool inCharacters = false; // ours by setWidthInCharacters
};

// A choice box works its size hints out itself while its list waits; they
// must be QComboBox's at every step, or the pages lay out differently: the
// same items, icons and placeholder, kept across showing and forgotten when
// items change only where QComboBox forgets them.
TEST(ComboBoxHints, FollowQComboBoxThroughItemChanges) {
    QPixmap picture(12, 12);
    picture.fill(Qt::red);
    const HintStep steps[] = {
        {"empty", [](QComboBox&) {}},
        {"filled",
         [](QComboBox& box) {
             box.addItems({"PEQ", "Low shelf", "BY"});
         }},
        {"a wider item added", [](QComboBox& box) { box.addItem("A much wider item name"); }},
        {"the widest removed", [](QComboBox& box) { box.removeItem(3); }},
        {"renamed wider", [](QComboBox& box) { box.setItemText(0, "Renamed to be the widest"); }},
        {"an icon", [&picture](QComboBox& box) { box.setItemIcon(1, QIcon(picture)); }},
        {"refilled with names",
         [](QComboBox& box) {
             box.clear();
             box.addItems({"1-Song", "2-Talk", "3-Party night mode"});
         }},
        {"a placeholder", [](QComboBox& box) { box.setPlaceholderText("Choose a long thing"); }},
        {"cleared", [](QComboBox& box) { box.clear(); }},
    };
    const HintCase cases[] = {
        {"first show", QComboBox::AdjustToContentsOnFirstShow, 0},
        {"contents", QComboBox::AdjustToContents, 0},
        {"contents, at least 3", QComboBox::AdjustToContents, 3},
        {"10 characters", QComboBox::AdjustToMinimumContentsLengthWithIcon, 10},
        {"10 characters, ours in characters", QComboBox::AdjustToMinimumContentsLengthWithIcon, 10,
         true},
    };
    for (const bool sheet : {false, true}) {
        for (const bool shownFirst : {false, true}) {
            for (const HintCase& c : cases) {
                QWidget host;
                if (sheet)
                    host.setStyleSheet(build::ConsoleStyleSheet());
                auto* ours = new ComboBox(&host);
                auto* qts = new QComboBox(&host);
                qts->setMinimumContentsLength(c.minimumContents);
                qts->setSizeAdjustPolicy(c.policy);
                if (c.inCharacters) {
                    ours->setWidthInCharacters(c.minimumContents);
                } else {
                    ours->setMinimumContentsLength(c.minimumContents);
                    ours->setSizeAdjustPolicy(c.policy);
                }
                if (shownFirst)
                    host.show();
                for (const HintStep& step : steps) {
                    SCOPED_TRACE(std::string(c.what) + (sheet ? ", style sheet" : "") +
                                 (shownFirst ? ", shown first" : "") + ": " + step.what);
                    step.change(*ours);
                    step.change(*qts);
                    host.show();
                    EXPECT_EQ(ours->sizeHint(), qts->sizeHint());
                    EXPECT_EQ(ours->minimumSizeHint(), qts->minimumSizeHint());
                }
            }
        }
    }
}

// A change of font or style after the hints were worked out is one the box
// must not miss, though its list is not made.
TEST(ComboBoxHints, FollowAChangeOfFontOrStyle) {
    const std::function<void(QWidget&)> changes[] = {
        [](QWidget& host) { host.setStyleSheet(build::ConsoleStyleSheet()); },
        [](QWidget& host) { host.setStyleSheet("QComboBox { padding: 0 12px; }"); },
        [](QWidget& host) { host.setFont(QFont("Sans", 19)); },
    };
    for (const auto& change : changes) {
        QWidget host;
        auto* ours = new ComboBox(&host);
        auto* qts = new QComboBox(&host);
        for (QComboBox* box : {static_cast<QComboBox*>(ours), qts})
            box->addItems({"PEQ", "Low shelf"});
        host.show();
        ASSERT_EQ(ours->sizeHint(), qts->sizeHint());
        ASSERT_EQ(ours->minimumSizeHint(), qts->minimumSizeHint());
        const QSize before = ours->sizeHint();
        change(host);
        EXPECT_FALSE(ours->listMade());
        EXPECT_NE(ours->sizeHint(), before);
        EXPECT_EQ(ours->sizeHint(), qts->sizeHint());
        EXPECT_EQ(ours->minimumSizeHint(), qts->minimumSizeHint());
    }
}

} // namespace
} // namespace kdsp::test
