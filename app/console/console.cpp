#include "app/console/console.h"

#include "app/console/input_router.h"
#include "app/console/window_language.h"
#include "app/editors/volume_markers.h"
#include "app/qt_text.h"
#include "app/window/main_window.h"
#include "model/value_scales.h"

#include <QTimer>

namespace kdsp {

Console::Console(MainWindow& window, CommitSink& link, Prompter& prompter)
    : window_(window), prompter_(prompter), gate_(link, flags_), model_(gate_, *this),
      bindings_(window) {
    bindings_.build();
    volumeMarkers_ = std::make_unique<VolumeMarkers>(window_.controls());
    placeholderEdit_ = window_.controls().hidden.placeholder;
    activeEdit_ = dynamic_cast<Edit*>(
        bindings_.control(makeTag(PageMusic, bandSlot(PageMusic, 0) + BandFrequency)));
    previousEdit_ = placeholderEdit_;
    modeName_ = [](int, int) { return std::string(); };
    connectHandlers();
    inputs_ = std::make_unique<InputRouter>(window_, *this);
}

Console::~Console() = default;

void Console::start() {
    if (started_)
        return;
    started_ = true;
    bindControls();
    model_.resetEq(ResetAllPages);
    selectTab(bindings_.viewSelectors[0]);
    window_.controls().hidden.graphTimer->start();
}

void Console::connectHandlers() {
    for (ToolButton* tab : bindings_.viewSelectors)
        connect(tab, &QToolButton::clicked, this, [this, tab] { selectTab(tab); });
    for (ToolButton* tab : bindings_.effectSelectors)
        connect(tab, &QToolButton::clicked, this, [this, tab] { effectTabClicked(tab); });
    for (ToolButton* tab : bindings_.hintSelectors)
        connect(tab, &QToolButton::clicked, this, [this, tab] { hintTabClicked(tab); });
    for (BitmapButton* button : bindings_.linkButtons)
        connect(button, &QPushButton::clicked, this, [this, button] { linkButtonClick(button); });
    for (BitmapButton* button : bindings_.outputModeButtons)
        connect(button, &QPushButton::clicked, this, [this, button] { singDiscoClicked(button); });
    for (BitmapButton* button :
         {window_.controls().graph.autoMode, window_.controls().graph.manualMode}) {
        connect(button, &QPushButton::clicked, this, [this, button] { autoManualClicked(button); });
    }
    const WindowControls::Settings& settings = window_.controls().settings;
    for (const auto& pair : {settings.volumePerMode, settings.keyLock, settings.lrIndependent}) {
        for (BitmapButton* button : pair)
            connect(button, &QPushButton::clicked, this,
                    [this, button] { switchPairClicked(button); });
    }
    connect(window_.controls().tabs.language, &QToolButton::clicked, this,
            &Console::switchLanguage);
    connect(window_.controls().graph.eqReset, &QPushButton::clicked, this,
            &Console::eqResetClicked);
    connect(window_.controls().graph.eqPass, &QPushButton::clicked, this, &Console::eqPassClicked);
    for (const WindowControls::ModeGroup& group : settings.modes) {
        ComboBox* box = group.box;
        connect(box, &ComboBox::userChanged, this, [this, box] { modeBoxChanged(box); });
    }
    const WindowControls::Pages& pages = window_.controls().pages;
    for (const auto& pan : {pages.musicStrip, pages.micStrip, pages.outputStrip}) {
        ScrollBox* box = pan.box;
        connect(pan.pan, &QScrollBar::valueChanged, this,
                [this, box](int position) { panBarMoved(box, position); });
    }

    // Every bound control gets the generic handler of its kind once; the
    // handler finds its slot through the sender's tag.
    QSet<Control*> wired;
    for (int page = 0; page < PageCount; ++page) {
        for (int slot = 0; slot < SlotsPerPage; ++slot) {
            const Tag tag = makeTag(page, slot);
            const SlotBinding& names = Bindings().at(tag);
            Control* primary = bindings_.control(tag);
            if (primary != nullptr && !wired.contains(primary)) {
                wired.insert(primary);
                if (auto* bar = dynamic_cast<TrackBar*>(primary)) {
                    if (page == PageVolume)
                        connect(bar, &TrackBar::positionChanged, this,
                                [this, bar] { volumeBarChanged(bar); });
                    else
                        connect(bar, &TrackBar::positionChanged, this,
                                [this, bar] { barChanged(bar); });
                } else if (auto* button = dynamic_cast<BitmapButton*>(primary)) {
                    if (button == window_.controls().graph.eqPass)
                        continue;
                    if (button->isPhaseButton())
                        connect(button, &QPushButton::clicked, this,
                                [this, button] { phaseClicked(button); });
                    else
                        connect(button, &QPushButton::clicked, this,
                                [this, button] { muteClicked(button); });
                } else if (auto* box = dynamic_cast<ComboBox*>(primary)) {
                    if (names.companionKind == CompanionKind::TypeLabels ||
                        names.companionKind == CompanionKind::TriggerButtons)
                        connect(box, &ComboBox::userChanged, this,
                                [this, box] { typeChanged(box); });
                    else if (box->valueKind() == ValueKind::CrossoverType)
                        connect(box, &ComboBox::userChanged, this,
                                [this, box] { crossoverTypeChanged(box); });
                    else if (page != PageSystem)
                        connect(box, &ComboBox::userChanged, this,
                                [this, box] { sourceBoxChanged(box); });
                } else if (auto* edit = dynamic_cast<Edit*>(primary)) {
                    connect(edit, &Edit::clicked, this, [this, edit] { editClicked(edit); });
                }
            }
            for (int i = 0; i < CompanionCount; ++i) {
                Control* companion = bindings_.companion(tag, i);
                if (companion == nullptr || wired.contains(companion))
                    continue;
                wired.insert(companion);
                if (auto* bar = dynamic_cast<TrackBar*>(companion))
                    connect(bar, &TrackBar::positionChanged, this,
                            [this, bar] { gainBarChanged(bar); });
                else if (auto* letter = dynamic_cast<StyledLabel*>(companion))
                    connect(letter, &StyledLabel::clicked, this,
                            [this, letter] { typeLetterClicked(letter); });
                else if (auto* trigger = dynamic_cast<BitmapButton*>(companion))
                    connect(trigger, &QPushButton::clicked, this,
                            [this, trigger] { triggerButtonClicked(trigger); });
                else if (auto* spin = dynamic_cast<SpinButtons*>(companion)) {
                    connect(spin, &SpinButtons::upClicked, this,
                            [this, spin] { spinClicked(spin, ActionStepUp); });
                    connect(spin, &SpinButtons::downClicked, this,
                            [this, spin] { spinClicked(spin, ActionStepDown); });
                }
            }
        }
    }
    // The frequency spin buttons of the bands are no table companions; they
    // carry their slot from the band strip.
    for (SpinButtons* spin : window_.findChildren<SpinButtons*>()) {
        if (wired.contains(spin))
            continue;
        wired.insert(spin);
        connect(spin, &SpinButtons::upClicked, this,
                [this, spin] { spinClicked(spin, ActionStepUp); });
        connect(spin, &SpinButtons::downClicked, this,
                [this, spin] { spinClicked(spin, ActionStepDown); });
    }
    // The gain edits of the auxiliary page's second tab are bound only while
    // that tab shows.
    for (Edit* edit : window_.controls().pages.auxGainEdits[1])
        connect(edit, &Edit::clicked, this, [this, edit] { editClicked(edit); });
    connect(window_.controls().hidden.graphTimer, &QTimer::timeout, this, &Console::tick);
}

// --- Language --------------------------------------------------------------

void Console::setLanguage(Language language) {
    if (language == language_)
        return;
    language_ = language;
    ShowWindowIn(window_, language, linkConnected_);
    emit languageChanged(language);
}

void Console::switchLanguage() {
    auto* button = window_.controls().tabs.language;
    setLanguage(button->tag() == 0 ? Language::English : Language::Chinese);
    button->setTag(1 - button->tag());
    model_.selection().CurrentView = selectView(currentViewType_);
    refreshView(model_.selection().CurrentView / 256);
}

void Console::showPrompt(std::string_view chinese, std::string_view english) {
    prompter_.showMessage(language_ == Language::Chinese ? chinese : english);
}

void Console::setBilingual(Control* control, std::string_view chinese, std::string_view english) {
    const bool inChinese = language_ == Language::Chinese;
    control->setCaption(QtText(inChinese ? chinese : english));
    control->setOtherCaption(QtText(inChinese ? english : chinese));
}

void Console::showLinkStatus(std::string_view chinese, std::string_view english) {
    setBilingual(window_.controls().tabs.linkLabel, chinese, english);
}

void Console::setLinkButtonsConnected(bool connected) {
    showLinkButtons(connected);
}

void Console::setModeNameSource(std::function<std::string(int, int)> source) {
    modeName_ = std::move(source);
}

// --- Model observer --------------------------------------------------------

void Console::musicInputGainEnabled(bool enabled) {
    window_.controls().pages.inputGain->setEnabled(enabled);
    window_.controls().pages.inputGainSpin->setEnabled(enabled);
}

void Console::refreshRequested(int viewPage) {
    refreshView(viewPage);
}

// --- Timer --------------------------------------------------

void Console::tick() {
    if (lastEdit_ == lastDrawn_)
        return;
    lastDrawn_ = lastEdit_;
    emit lastEditChanged(lastEdit_);
}

bool Console::locked() const {
    return !window_.controls().unlock.panel->isHidden();
}

} // namespace kdsp
