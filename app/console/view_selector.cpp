/*
 * Drives which view the console shows and the controls that follow from it. The output section,
 * link looks, focus, language and event hooks are all held by reference. A view change starts with
 * aboutToChangeView, chooses store pages for the type, sets panel visibility and captions, and
 * records the page; reselect then asks the events to refresh that page. Sheets can be built on
 * demand, so panel and caption writes that touch a sheet are skipped until it is built, and
 * selectTab builds the target sheet first. The link, effect and hint tabs each update the shared
 * ViewSelection and then refresh and redraw through the events.
 */
#include "app/console/view_selector.h"

#include "app/controls/bilingual_caption.h"
#include "app/controls/control_looks.h"
#include "app/qt_text.h"
#include "app/window/main_window.h"
#include "model/addresses.h"
#include "model/view_choice.h"

namespace kdsp {

namespace {

// Captions of the shared output panel by view type.
struct OutputPanelCaptions {
    Bilingual left;
    Bilingual right;
    Bilingual limiter;
    Bilingual crossover;
    Bilingual leftMute;
    Bilingual leftDelay;
};

// Statics give every returned pointer program lifetime; the unlisted types get empty captions.
const OutputPanelCaptions* panelCaptions(ViewType viewType) {
    static const OutputPanelCaptions music{{"音乐左", "Left"}, {"音乐右", "Right"}, {}, {}, {}, {}};
    static const OutputPanelCaptions mic{{"麦克1", "MIC 1"}, {"麦克2", "MIC 2"}, {}, {}, {}, {}};
    static const OutputPanelCaptions main{
        {"主左", "Main L"},         {"主右", "Main R"},   {"主输出压限", "Main Limit"},
        {"主输出分频", "Main LHF"}, {"左静音", "L Mute"}, {"左声道延时", "Left Delay"}};
    static const OutputPanelCaptions surround{{"环左", "SUR L"},
                                              {"环右", "SUR R"},
                                              {"环绕压限", "Surround Limit"},
                                              {"环绕分频", "Surround LHF"},
                                              {"左静音", "L Mute"},
                                              {"左声道延时", "Left Delay"}};
    static const OutputPanelCaptions center{{},
                                            {},
                                            {"中置压限", "Center Limit"},
                                            {"中置分频", "Center LHF"},
                                            {"中置静音", "Cen Mute"},
                                            {"中置延时", "Center Delay"}};
    static const OutputPanelCaptions sub{{},
                                         {},
                                         {"超低压限", "SUB Limit"},
                                         {"超低分频", "SUB LHF"},
                                         {"超低静音", "SUB Mute"},
                                         {"超低延时", "SUB Delay"}};
    static const OutputPanelCaptions none{};
    switch (viewType) {
    case ViewType::Music:
        return &music;
    case ViewType::Mic1:
    case ViewType::Mic2:
        return &mic;
    case ViewType::Main:
        return &main;
    case ViewType::Surround:
        return &surround;
    case ViewType::Center:
        return &center;
    case ViewType::Sub:
        return &sub;
    default:
        return &none;
    }
}

} // namespace

// Only references are stored, so the caller must keep each object alive for this selector's
// lifetime; captions read the language at the time they are shown.
ViewSelector::ViewSelector(MainWindow& window, ParameterModel& model,
                           const ControlBindings& bindings, OutputSection& output, LinkLooks& links,
                           EditFocus& focus, const Language& language, ViewEvents& events)
    : window_(window), model_(model), bindings_(bindings), output_(output), links_(links),
      focus_(focus), language_(language), events_(events) {}

// aboutToChangeView is raised before the selection changes. The second auxiliary set shows aux
// page 1 and the first shows page 0.
ViewId ViewSelector::selectView(ViewType viewType) {
    events_.aboutToChangeView();
    const ViewId view = ChooseStorePages(model_.selection(), viewType);
    if (IsAuxView(viewType))
        controls().pages.auxPages->setCurrentIndex(viewType == ViewType::AuxSecondSet ? 1 : 0);
    showPanels(viewType);
    showPanelTexts(viewType);
    model_.selection().CurrentViewPage = view.page;
    return view;
}

// Chooses the view again for the current type and refreshes its page.
void ViewSelector::reselect() {
    ViewSelection& selection = model_.selection();
    selection.CurrentView = selectView(currentViewType_);
    events_.refreshView(selection.CurrentView.page);
}

void ViewSelector::showPanels(ViewType viewType) {
    // Left/same/right only where a pair may be split; sing/disco only on
    // the outputs.
    const ViewPanels panels =
        PanelsOfView(viewType, model_.viewValues().value(address::LeftRightLocked) == 0);
    auto* copy = controls().graph.channelLinkGroup;
    auto* pass = controls().graph.passGroup;
    copy->setVisible(panels.copy);
    controls().graph.outputModes->setVisible(panels.outputModes);
    pass->setVisible(!IsAuxView(viewType));

    // In automatic mode the outputs can be neither split nor bypassed.
    const bool editable = viewType <= ViewType::Effect || output_.manual();
    copy->setEnabled(editable);
    pass->setEnabled(editable);

    // An output sheet built later is shown again then.
    if (!controls().built(sheet::Output))
        return;
    const bool rightChannel = IsSplitOutputView(viewType);
    const WindowControls::Pages& pages = controls().pages;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             pages.rightMute, pages.rightDelayLabel, pages.rightDelayBar, pages.rightDelayPane})
        widget->setVisible(rightChannel);
}

void ViewSelector::showPanelTexts(ViewType viewType) {
    static const Bilingual MicLimiters[] = {{"麦克风1压限", "MiC 1 Limit"},
                                            {"麦克风2压限", "MiC 2 Limit"}};
    static const Bilingual MicGates[] = {{"麦克风1 噪声门", "MIC1 Noise"},
                                         {"麦克风2 噪声门", "MIC2 Noise"}};
    // The link captions are always written; the sheet captions only once their sheets are built.
    const OutputPanelCaptions& texts = *panelCaptions(viewType);
    const Language language = language_;
    ShowBilingual(bindings_.linkButtons[0], language, texts.left);
    ShowBilingual(bindings_.linkButtons[2], language, texts.right);
    // A sheet built later takes its texts when it is shown again then.
    if (controls().built(sheet::Output)) {
        ShowBilingual(controls().pages.outputLimiter, language, texts.limiter);
        ShowBilingual(controls().pages.outputCrossover, language, texts.crossover);
        controls().pages.leftMute->setCaption(QtText(texts.leftMute.in(language)));
        ShowBilingual(controls().pages.leftDelayLabel, language, texts.leftDelay);
    }
    if ((viewType == ViewType::Mic1 || viewType == ViewType::Mic2) &&
        controls().built(sheet::Mic)) {
        // Index 0 holds the first mic's texts and 1 the second's.
        const std::size_t mic = viewType == ViewType::Mic1 ? 0 : 1;
        ShowBilingual(controls().pages.micLimiter, language, MicLimiters[mic]);
        ShowBilingual(controls().pages.micGate, language, MicGates[mic]);
    }
}

// Returns the link state of the pair the current view shows and sets linkTag to its address. The
// deq page and views without a pair give nullptr and leave linkTag untouched, and page checks come
// before view-type checks.
int* ViewSelector::channelsOfView(Tag& linkTag) {
    ViewSelection& selection = model_.selection();
    if (selection.CurrentViewPage == 0) {
        linkTag = address::MusicLink;
        return &selection.MusicChannels;
    }
    if (selection.CurrentViewPage == PageDeq)
        return nullptr;
    if (selection.CurrentViewPage == PageMic1) {
        linkTag = address::MicLink;
        return &selection.MicChannels;
    }
    if (currentViewType_ == ViewType::Main) {
        linkTag = address::MainLink;
        return &selection.MainChannels;
    }
    if (currentViewType_ == ViewType::Surround) {
        linkTag = address::SurroundLink;
        return &selection.SurroundChannels;
    }
    return nullptr;
}

void ViewSelector::linkButtonClick(BitmapButton* button) {
    events_.aboutToChangeView();
    ViewSelection& selection = model_.selection();
    const int b = button->tag();
    Tag linkTag = 0;
    int* channels = channelsOfView(linkTag);
    // The link tag is read only after this check, so it is always set when used.
    if (channels == nullptr)
        return;
    // Leaving a link makes the right channel what the left became meanwhile.
    if (b != 1 && *channels == 1)
        copyChannel();
    *channels = b;
    if (selection.CurrentViewPage == PageMic1)
        selectViewTab(bindings_.viewSelectors[selection.MicChannels == 2 ? 3 : 2]);

    const int value = links_.selectPairButton(button);
    model_.commitValue(linkTag, value);
    // Entering a link copies only after the commit.
    if (b == 1)
        copyChannel();
    reselect();
    events_.redraw();
}

void ViewSelector::copyChannel() {
    const ViewSelection& selection = model_.selection();
    if (selection.CurrentViewPage == 0)
        model_.copyChannel(ChannelPair::Music);
    else if (selection.CurrentViewPage == PageMic1)
        model_.copyChannel(ChannelPair::Mic);
    else if (currentViewType_ == ViewType::Main)
        model_.copyChannel(ChannelPair::Main);
    else if (currentViewType_ == ViewType::Surround)
        model_.copyChannel(ChannelPair::Surround);
}

// Merges the stored link flags into the selected channel choices after a refresh and lights the
// matching link button for the current view.
void ViewSelector::showChannelChoices() {
    ViewSelection& selection = model_.selection();
    const ViewValues& view = model_.viewValues();
    // A left or right choice survives; only a stored link is taken over.
    const auto afterRefresh = [&view](int current, Tag flag) {
        // A stored flag of 1 wins. Otherwise a state of 1 drops to 0 and 0 or 2 are kept; for
        // example, 2 with flag 0 stays 2.
        return view.value(flag) == 1 ? 1 : current == 1 ? 0 : current;
    };
    selection.MusicChannels = afterRefresh(selection.MusicChannels, address::MusicLink);
    selection.MicChannels = afterRefresh(selection.MicChannels, address::MicLink);
    selection.MainChannels = afterRefresh(selection.MainChannels, address::MainLink);
    selection.SurroundChannels = afterRefresh(selection.SurroundChannels, address::SurroundLink);

    const auto showLink = [this](int channels) {
        // Clamping keeps any stored state on one of the three buttons.
        links_.selectPairButton(
            bindings_.linkButtons[static_cast<std::size_t>(std::clamp(channels, 0, 2))]);
    };
    if (selection.CurrentViewPage == 0)
        showLink(selection.MusicChannels);
    else if (selection.CurrentViewPage == 3)
        showLink(selection.MicChannels);
    else if (currentViewType_ == ViewType::Main)
        showLink(selection.MainChannels);
    else if (currentViewType_ == ViewType::Surround)
        showLink(selection.SurroundChannels);
}

// The tab's tag is read as a ViewType, so tab tags must match the enum's values.
ViewId ViewSelector::selectViewTab(ToolButton* tab) {
    SelectInGroup(bindings_.viewSelectors, tab);
    currentViewType_ = static_cast<ViewType>(tab->tag());
    return selectView(currentViewType_);
}

void ViewSelector::selectTab(ToolButton* tab) {
    // While the console waits for its password only the music page shows.
    if (events_.locked()) {
        if (tab != bindings_.viewSelectors[0])
            tab->setSelectedLook(false);
        return;
    }
    ViewSelection& selection = model_.selection();
    // The sheet is built, and shows what the console holds, before the
    // panels are pointed at the view.
    ViewSelection chosen = selection;
    // The copy lets the target sheet be found and built without changing the live selection before
    // selectViewTab does.
    window_.buildSheet(ChooseStorePages(chosen, static_cast<ViewType>(tab->tag())).sheet);
    selection.CurrentView = selectViewTab(tab);
    const int sheet = selection.CurrentView.sheet;
    window_.pageArea()->setCurrentIndex(sheet);
    // Runs after the view is chosen, so the colour follows the new page.
    output_.updateCurveColour();
    if (tab == bindings_.viewSelectors[4])
        effectTabClicked(bindings_.effectSelectors[static_cast<std::size_t>(lastEffectTab_)]);
    else
        events_.refreshView(selection.CurrentView.page);
    events_.redraw();
    // Clears the wheel focus flag, so the wheel no longer acts on the chosen edit until it is set
    // again.
    focus_.wheel = false;
    controls().tabs.focusSink->setFocus();
    controls().graph.eqPass->setVisible(sheet != 8);
}

void ViewSelector::selectEffectTab(ToolButton* tab) {
    SelectInGroup(bindings_.effectSelectors, tab);
    const int pages[] = {PageEcho, PageEcho2, PageReverb};
    // The tag is clamped to 0 to 2; for example, tag 5 gives the reverb page.
    model_.selection().CurrentEffectPage = pages[std::clamp(tab->tag(), 0, 2)];
}

void ViewSelector::effectTabClicked(ToolButton* tab) {
    events_.aboutToChangeView();
    selectEffectTab(tab);
    lastEffectTab_ = std::clamp(tab->tag(), 0, 2);
    const bool reverb = lastEffectTab_ == 2;
    // Both echo tabs share effect page 0 and the view's echo page, even when CurrentEffectPage is
    // PageEcho2.
    controls().pages.effectPages->setCurrentIndex(reverb ? 1 : 0);
    const int page = reverb ? PageReverb : PageEcho;
    ViewSelection& selection = model_.selection();
    selection.CurrentView = {page, 2};
    selection.CurrentViewPage = page;
    events_.refreshView(page);
    events_.redraw();
}

void ViewSelector::selectHintTab(ToolButton* tab) {
    SelectInGroup(bindings_.hintSelectors, tab);
    // Tags 0 to 2 pick the hint pages in turn; tag 3 reuses the first page and alone shows the
    // hint mode group.
    const int index = std::clamp(tab->tag(), 0, 3);
    model_.selection().CurrentHintPage = index < 3 ? PageHint + index : PageHint;
    controls().pages.hintModeGroup->setVisible(index == 3);
}

void ViewSelector::hintTabClicked(ToolButton* tab) {
    events_.aboutToChangeView();
    selectHintTab(tab);
    ViewSelection& selection = model_.selection();
    // Every hint tab refreshes the same hint page.
    selection.CurrentView = {PageHint, 4};
    selection.CurrentViewPage = PageHint;
    events_.refreshView(PageHint);
    events_.redraw();
}

} // namespace kdsp
