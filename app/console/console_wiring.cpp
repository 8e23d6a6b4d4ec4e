#include "app/console/console.h"
#include "app/window/main_window.h"
#include "model/value_scales.h"

#include <QScrollBar>
#include <QTimer>

namespace kdsp {

void Console::connectHandlers() {
    connectPanelButtons();
    // Every bound control gets the generic handler of its kind once; the
    // handler finds its slot through the sender's tag.
    QSet<Control*> wired;
    for (int page = 0; page < PageCount; ++page) {
        for (int slot = 0; slot < SlotsPerPage; ++slot) {
            const Tag tag = makeTag(page, slot);
            Control* primary = bindings_.control(tag);
            if (primary != nullptr && !wired.contains(primary)) {
                wired.insert(primary);
                connectSlotControl(primary, tag);
            }
            for (int i = 0; i < CompanionCount; ++i) {
                Control* companion = bindings_.companion(tag, i);
                if (companion == nullptr || wired.contains(companion))
                    continue;
                wired.insert(companion);
                connectCompanion(companion);
            }
        }
    }
    // The frequency spin buttons of the bands are no table companions; they
    // carry their slot from the band strip.
    for (SpinButtons* spin : window_.findChildren<SpinButtons*>()) {
        if (!wired.contains(spin))
            connectSpin(spin);
        wired.insert(spin);
    }
    // The gain edits of the auxiliary page's second tab are bound only while
    // that tab shows.
    for (Edit* edit : controls().pages.auxGainEdits[1])
        connect(edit, &Edit::clicked, this, [this, edit] { edits_.clicked(edit); });
    connect(controls().graphTimer, &QTimer::timeout, this, &Console::tick);
}

void Console::connectPanelButtons() {
    for (ToolButton* tab : bindings_.viewSelectors)
        connect(tab, &QToolButton::clicked, this, [this, tab] { views_.selectTab(tab); });
    for (ToolButton* tab : bindings_.effectSelectors)
        connect(tab, &QToolButton::clicked, this, [this, tab] { views_.effectTabClicked(tab); });
    for (ToolButton* tab : bindings_.hintSelectors)
        connect(tab, &QToolButton::clicked, this, [this, tab] { views_.hintTabClicked(tab); });
    for (BitmapButton* button : bindings_.linkButtons)
        connect(button, &QPushButton::clicked, this,
                [this, button] { views_.linkButtonClick(button); });
    for (BitmapButton* button : bindings_.outputModeButtons)
        connect(button, &QPushButton::clicked, this, [this, button] { singDiscoClicked(button); });
    for (BitmapButton* button : {controls().graph.autoMode, controls().graph.manualMode}) {
        connect(button, &QPushButton::clicked, this, [this, button] { autoManualClicked(button); });
    }
    const WindowControls::Settings& settings = controls().settings;
    for (const auto& pair : {settings.volumePerMode, settings.keyLock, settings.lrIndependent}) {
        for (BitmapButton* button : pair)
            connect(button, &QPushButton::clicked, this,
                    [this, button] { system_.switchPairClicked(button); });
    }
    connect(controls().tabs.language, &QToolButton::clicked, this, &Console::switchLanguage);
    connect(controls().graph.eqReset, &QPushButton::clicked, this, &Console::eqResetClicked);
    connect(controls().graph.eqPass, &QPushButton::clicked, this,
            [this] { output_.eqPassClicked(); });
    for (const WindowControls::ModeGroup& group : settings.modes) {
        ComboBox* box = group.box;
        connect(box, &ComboBox::userChanged, this, [this, box] { modes_.showChosenName(box); });
    }
    const WindowControls::Pages& pages = controls().pages;
    for (const auto& pan : {pages.musicStrip, pages.micStrip, pages.outputStrip}) {
        ScrollBox* box = pan.box;
        connect(pan.pan, &QScrollBar::valueChanged, this,
                [this, box](int position) { panBarMoved(box, position); });
    }
}

void Console::connectSlotControl(Control* primary, Tag tag) {
    const int page = pageOf(tag);
    if (auto* bar = dynamic_cast<TrackBar*>(primary)) {
        if (page == PageVolume)
            connect(bar, &TrackBar::positionChanged, this, [this, bar] { volumes_.moved(bar); });
        else
            connect(bar, &TrackBar::positionChanged, this, [this, bar] { barChanged(bar); });
    } else if (auto* button = dynamic_cast<BitmapButton*>(primary)) {
        if (button == controls().graph.eqPass)
            return;
        if (button->isPhaseButton())
            connect(button, &QPushButton::clicked, this, [this, button] { phaseClicked(button); });
        else
            connect(button, &QPushButton::clicked, this, [this, button] { muteClicked(button); });
    } else if (auto* box = dynamic_cast<ComboBox*>(primary)) {
        const CompanionKind companions = Bindings().at(tag).companionKind;
        if (companions == CompanionKind::TypeLabels || companions == CompanionKind::TriggerButtons)
            connect(box, &ComboBox::userChanged, this, [this, box] { bands_.typeChanged(box); });
        else if (box->valueKind() == ValueKind::CrossoverType)
            connect(box, &ComboBox::userChanged, this,
                    [this, box] { bands_.crossoverTypeChanged(box); });
        else if (page != PageSystem)
            connect(box, &ComboBox::userChanged, this, [this, box] { sourceBoxChanged(box); });
    } else if (auto* edit = dynamic_cast<Edit*>(primary)) {
        connect(edit, &Edit::clicked, this, [this, edit] { edits_.clicked(edit); });
    }
}

void Console::connectCompanion(Control* companion) {
    if (auto* bar = dynamic_cast<TrackBar*>(companion))
        connect(bar, &TrackBar::positionChanged, this, [this, bar] { gainBarChanged(bar); });
    else if (auto* letter = dynamic_cast<StyledLabel*>(companion))
        connect(letter, &StyledLabel::clicked, this,
                [this, letter] { bands_.typeLetterClicked(letter); });
    else if (auto* trigger = dynamic_cast<BitmapButton*>(companion))
        connect(trigger, &QPushButton::clicked, this,
                [this, trigger] { bands_.triggerButtonClicked(trigger); });
    else if (auto* spin = dynamic_cast<SpinButtons*>(companion))
        connectSpin(spin);
}

void Console::connectSpin(SpinButtons* spin) {
    connect(spin, &SpinButtons::upClicked, this,
            [this, spin] { edits_.spinClicked(spin, EditAction::StepUp); });
    connect(spin, &SpinButtons::downClicked, this,
            [this, spin] { edits_.spinClicked(spin, EditAction::StepDown); });
}

} // namespace kdsp
