/*
 * Points the console at a view type and handles the channel-link buttons. selectView chooses the
 * store pages for the type, shows and enables the graph panels, and writes the shared output
 * panel's captions in both languages. It then records the view page from the returned code (page =
 * code / 256, sheet = code % 256). linkButtonClick changes the link state of the current channel
 * pair, copies a channel when a link is entered or left, commits the new state and reselects the
 * view. selectTab is the tab handler; while the console is locked it ignores every tab.
 */
#include "app/console/console.h"
#include "app/window/main_window.h"
#include "model/view_choice.h"

namespace kdsp {

namespace {

// Texts of the shared output panel by view type, Chinese then English.
struct PanelTexts {
    const char* left[2];
    const char* right[2];
    const char* limiter[2];
    const char* crossover[2];
    const char* leftMute[2];
    const char* leftDelay[2];
};

// The texts are function-local statics, so the pointer stays valid for the whole program. View
// types without a case, such as 1 or 4, get the all-empty set.
const PanelTexts* panelTexts(int viewType) {
    static const PanelTexts music{
        {"音乐左", "Left"}, {"音乐右", "Right"}, {"", ""}, {"", ""}, {"", ""}, {"", ""}};
    static const PanelTexts mic{{"麦克1", "MIC 1"}, {"麦克2", "MIC 2"}, {"", ""},
                                {"", ""},           {"", ""},           {"", ""}};
    static const PanelTexts main{{"主左", "Main L"},           {"主右", "Main R"},
                                 {"主输出压限", "Main Limit"}, {"主输出分频", "Main LHF"},
                                 {"左静音", "L Mute"},         {"左声道延时", "Left Delay"}};
    static const PanelTexts surround{{"环左", "SUR L"},
                                     {"环右", "SUR R"},
                                     {"环绕压限", "Surround Limit"},
                                     {"环绕分频", "Surround LHF"},
                                     {"左静音", "L Mute"},
                                     {"左声道延时", "Left Delay"}};
    static const PanelTexts center{{"", ""},
                                   {"", ""},
                                   {"中置压限", "Center Limit"},
                                   {"中置分频", "Center LHF"},
                                   {"中置静音", "Cen Mute"},
                                   {"中置延时", "Center Delay"}};
    static const PanelTexts sub{{"", ""},
                                {"", ""},
                                {"超低压限", "SUB Limit"},
                                {"超低分频", "SUB LHF"},
                                {"超低静音", "SUB Mute"},
                                {"超低延时", "SUB Delay"}};
    static const PanelTexts none{{"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}};
    switch (viewType) {
    case 0:
        return &music;
    case 2:
    case 3:
        return &mic;
    case 5:
        return &main;
    case 6:
        return &surround;
    case 7:
        return &center;
    case 8:
        return &sub;
    default:
        return &none;
    }
}

} // namespace

int Console::selectView(int viewType) {
    emit viewChanging();
    const int code = ChooseStorePages(model_.selection(), viewType);
    // Only the two auxiliary types switch the auxiliary pages: type 11 shows page 1 and type 12
    // page 0.
    if (viewType == 11 || viewType == 12)
        window_.controls().pages.auxPages->setCurrentIndex(viewType == 11 ? 1 : 0);

    // Left/same/right only where a pair may be split; sing/disco only on
    // the outputs.
    const ViewPanels panels = PanelsOfView(viewType, model_.viewValues().value(PageSystem, 3) == 0);
    auto* copy = window_.controls().graph.copyGroup;
    auto* pass = window_.controls().graph.passGroup;
    copy->setVisible(panels.copy);
    window_.controls().graph.outputModes->setVisible(panels.outputModes);
    // The pass group is hidden for the auxiliary types, 11 and 12.
    pass->setVisible(viewType != 11 && viewType != 12);

    // The separate right delay and mute are shown only for types 5 and 6.
    const bool rightChannel = viewType == 5 || viewType == 6;
    const WindowControls::Pages& pages = window_.controls().pages;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             pages.rightMute, pages.rightDelayLabel, pages.rightDelayBar, pages.rightDelayPane})
        widget->setVisible(rightChannel);

    // In automatic mode the outputs can be neither split nor bypassed.
    const bool editable = viewType <= 4 || manual_;
    copy->setEnabled(editable);
    pass->setEnabled(editable);

    const PanelTexts& texts = *panelTexts(viewType);
    setBilingual(bindings_.linkButtons[0], texts.left[0], texts.left[1]);
    setBilingual(bindings_.linkButtons[2], texts.right[0], texts.right[1]);
    setBilingual(window_.controls().pages.outputLimiter, texts.limiter[0], texts.limiter[1]);
    setBilingual(window_.controls().pages.outputCrossover, texts.crossover[0], texts.crossover[1]);
    // The mute button takes its caption directly, in the current language only.
    window_.controls().pages.leftMute->setCaption(
        QString::fromUtf8(texts.leftMute[language_ == Language::Chinese ? 0 : 1]));
    setBilingual(window_.controls().pages.leftDelayLabel, texts.leftDelay[0], texts.leftDelay[1]);
    if (viewType == 2 || viewType == 3) {
        const bool first = viewType == 2;
        setBilingual(window_.controls().pages.micLimiter, first ? "麦克风1压限" : "麦克风2压限",
                     first ? "MiC 1 Limit" : "MiC 2 Limit");
        setBilingual(window_.controls().pages.micGate, first ? "麦克风1 噪声门" : "麦克风2 噪声门",
                     first ? "MIC1 Noise" : "MIC2 Noise");
    }

    // The view page is recorded last, after the panels for the type are set.
    model_.selection().CurrentViewPage = code / 256;
    return code;
}

// The button's tag is the new link state, and 1 means linked. The deq page and views without a
// pair return before anything changes.
void Console::linkButtonClick(BitmapButton* button) {
    emit viewChanging();
    ViewSelection& selection = model_.selection();
    const int b = button->tag();
    Tag linkTag = 0;
    int* state = nullptr;
    if (selection.CurrentViewPage == 0) {
        linkTag = makeTag(PageMusic, 8);
        state = &selection.MusicLinkState;
    } else if (selection.CurrentViewPage == PageDeq) {
        return;
    } else if (selection.CurrentViewPage == PageMic1) {
        linkTag = makeTag(PageMic1, 13);
        state = &selection.MicLinkState;
    } else if (currentViewType_ == 5) {
        linkTag = makeTag(PageMusic, 89);
        state = &selection.MainLinkState;
    } else if (currentViewType_ == 6) {
        linkTag = makeTag(PageMusic, 90);
        state = &selection.SurroundLinkState;
    } else {
        return;
    }
    // Leaving a link makes the right channel what the left became meanwhile.
    if (b != 1 && *state == 1)
        copyChannel();
    *state = b;
    // On the mic page the matching mic tab is selected: tab 3 for state 2, tab 2 otherwise.
    if (selection.CurrentViewPage == PageMic1)
        selectViewTab(bindings_.viewSelectors[selection.MicLinkState == 2 ? 3 : 2]);

    const int value = selectLinkButton(button);
    model_.commitValue(linkTag, value);
    // Entering a link copies after the commit, so the copy follows the linked state; for example,
    // state 0 then click 1 gives commit, then copy.
    if (b == 1)
        copyChannel();
    // The view is chosen again because the link state can change which pages the type shows.
    selection.CurrentView = selectView(currentViewType_);
    refreshView(selection.CurrentView / 256);
    emit redrawRequested();
}

// Picks the pair in the same order as linkButtonClick; on any other view nothing is copied.
void Console::copyChannel() {
    const ViewSelection& selection = model_.selection();
    if (selection.CurrentViewPage == 0)
        model_.copyChannel(ChannelPair::Music);
    else if (selection.CurrentViewPage == PageMic1)
        model_.copyChannel(ChannelPair::Mic);
    else if (currentViewType_ == 5)
        model_.copyChannel(ChannelPair::Main);
    else if (currentViewType_ == 6)
        model_.copyChannel(ChannelPair::Surround);
}

void Console::selectTab(ToolButton* tab) {
    // While the console waits for its password only the music page shows.
    if (locked()) {
        // The music tab keeps its look; any other tab clicked is shown as not selected.
        if (tab != bindings_.viewSelectors[0])
            tab->setSelectedLook(false);
        return;
    }
    ViewSelection& selection = model_.selection();
    selection.CurrentView = selectViewTab(tab);
    const int sheet = selection.CurrentView % 256;
    window_.pageArea()->setCurrentIndex(sheet);
    // The curve is grey on the main page in automatic mode.
    const bool grey = !manual_ && selection.CurrentView / 256 == PageMain;
    curveColour_ = CurveColour(grey);
    // The effect tab goes through effectTabClicked with the last effect tab, which does its own
    // refresh.
    if (tab == bindings_.viewSelectors[4])
        effectTabClicked(bindings_.effectSelectors[static_cast<std::size_t>(lastEffectTab_)]);
    else
        refreshView(selection.CurrentView / 256);
    emit redrawRequested();
    wheelTarget_ = false;
    window_.controls().tabs.focusSink->setFocus();
    // The pass button is hidden on sheet 8.
    window_.controls().graph.eqPass->setVisible(sheet != 8);
}

} // namespace kdsp
