// The equaliser band editors as a user works them, against the box: each
// step is one user action, the frames the box must receive for it and the
// text the console must show afterwards. The steps run in order on one
// console, each starting where the one before left off.
#include "editor_rig.h"
#include "every_tab.h"
#include "model/parameter_catalogue.h"

#include <QToolTip>
#include <functional>

namespace kdsp::test {
namespace {

using Frames = std::vector<std::string>;

// Every step compares received() with only the frames its own action caused, so received() yields
// the frames the box got since the previous call.
class BandEditorTest : public EditorRig {
protected:
    void SetUp() override {
        EditorRig::SetUp();
        // Different Q for the peaking and the shelving use of music band 1.
        box.store().setValue(PageMusic, 13, 16); // "1.00"
        box.store().setValue(PageMusic, 14, 20); // "1.26"
        // Linking after the store is set lets the console start from these values.
        linkUp();
    }

    // A choice in a combo box's list, as the user makes it.
    void choose(const char* name, int index) {
        auto* list = get<ComboBox>(name);
        // The index is set before activated is emitted, so the handler sees the new choice;
        // emitting activated by hand stands for the user's own pick.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    void replaceText(const char* name, const QString& text) {
        // Selecting all first makes the typed text replace the edit's contents instead of adding
        // to them.
        get<Edit>(name)->selectAll();
        type(name, text);
    }
};

struct Step {
    const char* action;
    std::function<void()> act;
    Frames frames;
    const char* edit; // shows `text` afterwards
    const char* text;
};

// Gain reads 0.2dB per raw step about 120: 135 shows 3.0dB, 136 3.2dB, 100 -4.0dB, 145 5.0dB.
TEST_F(BandEditorTest, EveryWayOfEditingABandSendsOneWriteOfItsSlot) {
    // Music band 1: type slot 10 (000A), frequency 11 (000B), gain 12
    // (000C), Q 13 and 14. At the start it is PEQ at 20.5Hz (index 2), 6.0dB.
    const Step steps[] = {
        {"clicking the gain edit",
         [&] { click("music.eq.1.gain"); },
         {},
         "music.eq.1.gain",
         "6.0dB"},
        {"typing 3 and Enter",
         [&] {
             replaceText("music.eq.1.gain", "3");
             key("music.eq.1.gain", Qt::Key_Return);
         },
         {"write 000C=135"},
         "music.eq.1.gain",
         "3.0dB"},
        {"typing letters into band 2's frequency and leaving",
         [&] {
             click("music.eq.2.freq");
             // Letters are refused, and leaving puts back the shown value without sending
             // anything.
             type("music.eq.2.freq", "abc");
             leave();
         },
         {},
         "music.eq.2.freq",
         "31.9Hz"},
        {"clearing it and leaving",
         [&] {
             click("music.eq.2.freq");
             // A backspace over the selection empties the edit; an empty edit is refused the same
             // way, with no frame.
             replaceText("music.eq.2.freq", "\b");
             leave();
         },
         {},
         "music.eq.2.freq",
         "31.9Hz"},
        {"typing 2.95 and leaving",
         [&] {
             click("music.eq.1.gain");
             // 2.95dB lands on raw 135, the value already held, and leaving still sends a write of
             // it.
             replaceText("music.eq.1.gain", "2.95");
             leave();
         },
         {"write 000C=135"},
         "music.eq.1.gain",
         "3.0dB"},
        {"Up in the frequency edit raises the gain",
         [&] {
             click("music.eq.1.freq");
             // Up and Down in either edit of a band move its gain; Left and Right move its
             // frequency, as the next steps show.
             key("music.eq.1.freq", Qt::Key_Up);
         },
         {"write 000C=136"},
         "music.eq.1.gain",
         "3.2dB"},
        {"Right in the gain edit raises the frequency",
         [&] { key("music.eq.1.gain", Qt::Key_Right); },
         {"write 000B=3"},
         "music.eq.1.freq",
         "20.9Hz"},
        {"Left in the frequency edit lowers it",
         [&] { key("music.eq.1.freq", Qt::Key_Left); },
         {"write 000B=2"},
         "music.eq.1.freq",
         "20.5Hz"},
        {"Down in the frequency edit lowers the gain",
         [&] { key("music.eq.1.freq", Qt::Key_Down); },
         {"write 000C=135"},
         "music.eq.1.gain",
         "3.0dB"},
        {"the gain bar",
         [&] { get<TrackBar>("music.eq.1.gain.bar")->setValue(100); },
         {"write 000C=100"},
         "music.eq.1.gain",
         "-4.0dB"},
        {"the frequency spin button",
         [&] { emit get<SpinButtons>("music.eq.1.freq.spin")->upClicked(); },
         {"write 000B=3"},
         "music.eq.1.freq",
         "20.9Hz"},
        {"LSEQ shows the shelf Q",
         [&] { choose("music.eq.1.type", 2); },
         {"write 000A=2"},
         "music.eq.1.q",
         "1.26"},
        {"PEQ again shows the peaking Q",
         [&] { choose("music.eq.1.type", 1); },
         {"write 000A=1"},
         "music.eq.1.q",
         "1.00"},
        {"the letter HS",
         [&] { click("music.eq.1.type.high_shelf"); },
         {"write 000A=3"},
         "music.eq.1.q",
         "1.26"},
        {"typing 5, then band 2's Q spin button",
         [&] {
             click("music.eq.1.gain");
             replaceText("music.eq.1.gain", "5");
             // Band 2's spin button commits band 1's typed gain first, so that write comes before
             // band 2's Q write.
             emit get<SpinButtons>("music.eq.2.q.spin")->upClicked();
         },
         {"write 000C=145", "write 0012=17"},
         "music.eq.1.gain",
         "5.0dB"},
        {"clicking an edit and leaving it",
         [&] {
             click("music.eq.2.gain");
             // Clicking an edit and leaving without typing sends nothing.
             leave();
         },
         {},
         "music.eq.2.gain",
         "0.0dB"},
        {"a refresh", [&] { console.refreshView(ResetAllPages); }, {}, "music.eq.1.gain", "5.0dB"},
        {"three bar moves while the box has not answered",
         [&] {
             // The first move goes out at once; of the moves made while it is unanswered only the
             // last is sent, so 111 never appears.
             for (int gain : {110, 111, 112})
                 get<TrackBar>("music.eq.1.gain.bar")->setValue(gain);
         },
         {"write 000C=110", "write 000C=112"},
         "music.eq.1.gain",
         "-1.6dB"},
    };
    for (const Step& step : steps) {
        // The trace names the step, so a failure says which action broke.
        SCOPED_TRACE(step.action);
        step.act();
        EXPECT_EQ(received(), step.frames);
        EXPECT_EQ(get<Edit>(step.edit)->text(), QString::fromUtf8(step.text));
    }
    // After all steps the type is high shelf (index 3, from the letter HS) and the box holds 112,
    // from the last bar move.
    EXPECT_EQ(get<ComboBox>("music.eq.1.type")->itemIndex(), 3);
    EXPECT_TRUE(get<StyledLabel>("music.eq.1.type.high_shelf")->highlighted());
    EXPECT_FALSE(get<StyledLabel>("music.eq.1.type.peak")->highlighted());
    EXPECT_EQ(boxStore().value(PageMusic, 12), 112);
}

// Text typed into a shared edit belongs to the channel shown while it was
// typed: changing what the panel stands for commits it first, as leaving
// the edit does.
TEST_F(BandEditorTest, AViewChangeCommitsTypedTextFirst) {
    // Each case types 3 into an edit and then changes the view without leaving it; the expected
    // write carries the tag of the channel shown while typing, and in the link case the button's
    // own write follows it.
    const struct {
        const char* what;
        const char* view;
        const char* edit;
        std::function<void()> change;
        Frames frames;
    } cases[] = {
        {"Main to Surround",
         "viewSelectorMain",
         "output.eq.1.gain",
         [&] { clickTab("viewSelectorSurround"); },
         {"write 0817=135"}},
        {"Main left to right",
         "viewSelectorMain",
         "output.eq.1.gain",
         [&] { clickButton("channelLinkRight"); },
         {"write 0817=135", "write 0059=0"}},
        {"microphone 1 to 2",
         "viewSelectorMic1",
         "mic.eq.1.gain",
         [&] { clickTab("viewSelectorMic2"); },
         {"write 0311=135"}},
        {"echo A to echo B",
         "effectSelectorEchoA",
         "echo.eq.1.gain",
         [&] { clickTab("effectSelectorEchoB"); },
         {"write 0510=135"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The echo selectors sit on the Effect view, which must be chosen first; for the other
        // cases both clicks choose the same view.
        clickTab(c.view == std::string("effectSelectorEchoA") ? "viewSelectorEffect" : c.view);
        clickTab(c.view);
        click(c.edit);
        replaceText(c.edit, "3");
        c.change();
        EXPECT_EQ(received(), c.frames);
    }
}

// Typed values are read as the command-line tool reads them; a text it
// refuses puts the last good text back and says why.
TEST_F(BandEditorTest, TypedValuesReadLikeTheCommandLine) {
    const struct {
        const char* edit;
        Tag tag;
        const char* typed;
        bool refused;
    } cases[] = {
        {"music.eq.2.freq", makeTag(PageMusic, 16), "12k", false},
        {"music.eq.2.freq", makeTag(PageMusic, 16), "1.2kHz", false},
        {"music.eq.2.freq", makeTag(PageMusic, 16), "12kHzz", true},
        {"music.eq.1.gain", makeTag(PageMusic, 12), "3.4dB", false},
        {"music.eq.1.gain", makeTag(PageMusic, 12), "0.0dB3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Parameter& parameter = *Parameters().find(c.tag);
        click(c.edit);
        // Value and text are kept from before typing, so a refused text can be checked to restore
        // them.
        const int before = store().value(c.tag);
        const QString beforeText = get<Edit>(c.edit)->text();
        replaceText(c.edit, QString::fromLatin1(c.typed));
        key(c.edit, Qt::Key_Return);
        // The expectation comes from the command-line tool's own parser, so the test follows its
        // reading of units such as "12k" and "1.2kHz".
        const std::optional<int> parsed = ParseValueText(parameter.kind, c.typed);
        const int expected = c.refused ? before : *parsed;
        char frame[32];
        // The tag is four upper-case hex digits: tag 0x000C with value 135 gives "write 000C=135".
        std::snprintf(frame, sizeof frame, "write %04X=%d", static_cast<unsigned>(c.tag), expected);
        EXPECT_EQ(received(), c.refused ? Frames{} : Frames{frame});
        EXPECT_EQ(store().value(c.tag), expected);
        EXPECT_EQ(get<Edit>(c.edit)->text(),
                  c.refused ? beforeText
                            : QString::fromStdString(FormatParameter(parameter, expected)));
        // The tooltip quoting the refused text is how the user learns why it was refused.
        if (c.refused) {
            EXPECT_TRUE(QToolTip::text().contains(QString::fromLatin1(c.typed)));
        }
    }
}

// The keys, the handlers and the band numbers reach a sheet built when its
// tab is first chosen.
TEST_F(BandEditorTest, TheControlsOfASheetBuiltLateWorkAsTheUserWorksThem) {
    // Main's sheet is built when its tab is first chosen; a typed gain, a bar move and a
    // band-label click each check that one kind of handler reaches controls built that late.
    clickTab("viewSelectorMain");
    click("output.eq.3.gain");
    replaceText("output.eq.3.gain", QStringLiteral("-4"));
    key("output.eq.3.gain", Qt::Key_Return);
    EXPECT_EQ(get<Edit>("output.eq.3.gain")->text(), "-4.0dB");
    EXPECT_EQ(received().size(), 1u) << "the typed gain is sent";

    clickTab("viewSelectorMic1");
    get<TrackBar>("mic.limiter.threshold")->setValue(10);
    EXPECT_EQ(received(), Frames{"write 0305=10"});
    click("bandNumberLabelMic4");
    EXPECT_EQ(console.activeEdit(), get<Edit>("mic.eq.4.freq"));
}

TEST_F(BandEditorTest, TheArrowsKeepToTheirEditWhenABarWasMovedLast) {
    // Choosing every tab builds every sheet, including the one holding output.delay.
    ChooseEveryTab(window);
    click("music.eq.1.gain");
    get<TrackBar>("output.delay")->setValue(40);
    EXPECT_EQ(received(), Frames{"write 080A=40"});
    // Up after the delay bar moved last sends nothing and leaves the gain at 6.0dB.
    key("music.eq.1.gain", Qt::Key_Up);
    EXPECT_EQ(received(), Frames{});
    EXPECT_EQ(get<Edit>("music.eq.1.gain")->text(), "6.0dB");
}

TEST_F(BandEditorTest, ChoosingABandHighlightsItAndScrollsItsStripIntoView) {
    click("bandNumberLabelMusic12");
    EXPECT_EQ(console.activeEdit(), get<Edit>("music.eq.12.freq"));
    EXPECT_TRUE(get<StyledLabel>("bandNumberLabelMusic12")->opaque());
    EXPECT_FALSE(get<StyledLabel>("bandNumberLabelMusic1")->opaque());
    EXPECT_EQ(get<Edit>("music.eq.12.freq")->shade(), Edit::Shade::Active);
    // The strip moves until the chosen band shows whole, and no further.
    QWidget* viewport = get<ScrollBox>("musicBandStrip")->viewport();
    // An edit counts as shown whole when its rectangle, mapped into viewport coordinates, lies
    // inside the viewport.
    const auto wholly = [viewport](QWidget* edit) {
        return viewport->rect().contains(QRect(edit->mapTo(viewport, QPoint(0, 0)), edit->size()));
    };
    auto* pan = get<ScrollBar>("musicBandPan");
    const int moved = pan->value();
    EXPECT_TRUE(wholly(get("music.eq.12.freq")));
    // One step back must cut the edit off, showing the strip moved no further than needed; the pan
    // is then restored.
    pan->setValue(moved - 1);
    EXPECT_FALSE(wholly(get("music.eq.12.freq")));
    pan->setValue(moved);

    // Choosing band 2 pans the strip back to 1 and leaves band 12's frequency edit in the Previous
    // shade.
    click("music.eq.2.gain");
    EXPECT_EQ(pan->value(), 1);
    EXPECT_EQ(get<Edit>("music.eq.12.freq")->shade(), Edit::Shade::Previous);
    EXPECT_EQ(received(), Frames{});
}

TEST_F(BandEditorTest, EqPassDisablesEqResetAndResetTellsTheBox) {
    auto* reset = get<BitmapButton>("eqResetButton");
    // The bypass button toggles: the first click writes 1, shows the pass label and disables
    // reset.
    clickButton("eq.bypass");
    EXPECT_EQ(received(), Frames{"write 0009=1"});
    EXPECT_TRUE(get("graphPassLabel")->isVisibleTo(&window));
    EXPECT_FALSE(reset->isEnabled());

    clickButton("eq.bypass");
    EXPECT_EQ(received(), Frames{"write 0009=0"});
    EXPECT_FALSE(get("graphPassLabel")->isVisibleTo(&window));
    ASSERT_TRUE(reset->isEnabled());

    // Reset sends one write for all bands, and band 1's gain then reads 120, shown as 0.0dB.
    clickButton("eqResetButton");
    EXPECT_EQ(received().size(), 1u) << "one write tells the box to reset its bands";
    EXPECT_EQ(get<Edit>("music.eq.1.gain")->text(), "0.0dB");
    EXPECT_EQ(store().value(PageMusic, 12), 120);
}

} // namespace
} // namespace kdsp::test
