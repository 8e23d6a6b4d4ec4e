#include "app/console/console.h"
#include "app/console/control_looks.h"
#include "app/editors/volume_markers.h"
#include "app/qt_text.h"
#include "app/window/band_strip.h"
#include "app/window/main_window.h"
#include "model/value_scales.h"
#include "presets/mode_texts.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>

namespace kdsp {

namespace {

// The switch pairs and the slot each one sets.
struct SwitchPair {
    WindowControls::OptionPair WindowControls::Settings::*buttons; // value 0, value 1
    Tag slot;
};
constexpr SwitchPair SwitchPairs[] = {
    {&WindowControls::Settings::volumePerMode, makeTag(PageVolume, 9)},
    {&WindowControls::Settings::keyLock, makeTag(PageSystem, 4)},
    {&WindowControls::Settings::lrIndependent, makeTag(PageSystem, 3)},
};

constexpr Tag ManualSlot = makeTag(PageMusic, 85);
constexpr Tag OutputModeSlot = makeTag(PageMusic, 86);

} // namespace

void Console::setActiveEdit(Edit* edit) {
    activeEdit_ = edit != nullptr ? edit : placeholderEdit_;
}

void Console::barChanged(TrackBar* bar) {
    if (flags_.trackBarGuard)
        return;
    if (auto* pane = dynamic_cast<StatusPane*>(bindings_.readout(bar->tag())))
        showValue(pane, ActionSet, false, bar->position());
    // Arrow keys and the wheel stop acting on an edit chosen before, when
    // the user moved the bar.
    if (!flags_.loading)
        activeEdit_ = placeholderEdit_;
}

void Console::gainBarChanged(TrackBar* bar) {
    if (flags_.trackBarGuard)
        return;
    auto* edit = dynamic_cast<Edit*>(bindings_.control(bar->tag()));
    if (edit == nullptr)
        return;
    activeEdit_ = edit;
    showValue(edit, ActionSet, false, bar->position());
}

void Console::volumeBarChanged(TrackBar* bar) {
    // The channel (music, microphone, effect) whose current, start or
    // maximum volume the bar is.
    const auto& volumes = window_.controls().settings.volumes;
    std::size_t index = 0;
    while (index + 1 < volumes.size() && bar != volumes[index].current &&
           bar != volumes[index].start && bar != volumes[index].maximum)
        ++index;
    TrackBar* current = volumes[index].current;
    TrackBar* start = volumes[index].start;
    TrackBar* maximum = volumes[index].maximum;
    const int previous = bar->property("previousPosition").toInt();

    // The current volume rises one step per change; it may fall any amount.
    if (bar == current && !flags_.sendingSuppressed && bar->position() > previous) {
        const QSignalBlocker quiet(bar);
        bar->setPosition(previous + 1);
    }
    if (!flags_.sendingSuppressed) {
        if ((bar == current || bar == start) && bar->position() > maximum->position()) {
            const QSignalBlocker quiet(bar);
            bar->setPosition(maximum->position());
        } else if (bar == maximum) {
            for (TrackBar* below : {start, current}) {
                if (below->position() > maximum->position())
                    below->setPosition(maximum->position());
            }
        }
    }
    const int position = bar->position();
    if (auto* pane = dynamic_cast<StatusPane*>(bindings_.readout(bar->tag())))
        pane->setCaption(QString::number(position));
    bar->setProperty("previousPosition", position);
    volumeMarkers_->place(static_cast<int>(index));
    if (bar != current)
        volumes[index].value->setCaption(QString::number(position));
    model_.commitValue(bar->tag(), position);
}

void Console::typeChanged(ComboBox* box) {
    const Tag tag = box->tag();
    const int type = std::max(box->itemIndex(), 0);
    Control* first = bindings_.companion(tag, 0);
    if (dynamic_cast<BitmapButton*>(first) != nullptr)
        pressTypeTrigger(bindings_.companion(tag, std::min(type, 2)));
    else if (dynamic_cast<StyledLabel*>(first) != nullptr)
        highlightTypeLetter(bindings_.companion(tag, std::min(type, 3)));
    if (flags_.sendingSuppressed)
        return;

    model_.commitValue(tag, type);
    if (Bindings().at(tag).companionKind != CompanionKind::TriggerButtons) {
        // The Q edit shows the Q slot of the new type.
        const Tag qSlot = tag + (type <= 1 ? BandQPeaking : BandQShelf);
        if (auto* q = dynamic_cast<Edit*>(bindings_.control(qSlot))) {
            activeEdit_ = q;
            showValue(q, ActionSet, true, model_.viewValues().value(qSlot));
        }
    }
    lastEdit_ = {tag, type};
}

void Console::typeLetterClicked(StyledLabel* letter) {
    auto* box = dynamic_cast<ComboBox*>(bindings_.control(letter->tag()));
    if (box == nullptr)
        return;
    box->setItemIndex(letter->bandType());
    typeChanged(box);
}

void Console::triggerButtonClicked(BitmapButton* button) {
    const int section = TriggerSection(window_.controls(), button);
    if (section < 0)
        return;
    ComboBox* box = window_.controls().pages.triggerBoxes[static_cast<std::size_t>(section)];
    if (dynamic_cast<ComboBox*>(bindings_.control(box->tag())) == nullptr)
        return;
    box->setItemIndex(button->tag());
    typeChanged(box);
}

void Console::crossoverTypeChanged(ComboBox* box) {
    model_.commitValue(box->tag(), box->itemIndex());
    emit redrawRequested();
}

void Console::sourceBoxChanged(ComboBox* box) {
    model_.commitValue(box->tag(), box->itemIndex());
    if (box != window_.controls().pages.inputBox)
        return;
    // Each source keeps its own gain.
    const Tag gainView = makeTag(PageMusic, 0);
    const int raw = model_.store().value(model_.resolveStoreTag(gainView));
    model_.viewValues().setValue(gainView, raw);
    window_.controls().pages.inputGain->setCaption(QtText(FormatValue(5, raw)));
    const int index = std::clamp(box->itemIndex(), 0, static_cast<int>(InputSources().size()) - 1);
    const InputSourceText& text = InputSources()[static_cast<std::size_t>(index)];
    setBilingual(window_.controls().pages.inputLabel, text.chineseVolumeLabel,
                 text.englishVolumeLabel);
}

void Console::modeBoxChanged(ComboBox* box) {
    for (const WindowControls::ModeGroup& group : window_.controls().settings.modes) {
        if (box != group.box)
            continue;
        group.name->setText(QString::fromStdString(
            NameFromItem(box->itemIndex(), box->currentText().toStdString())));
        if (group.store != nullptr)
            group.store->setEnabled(true);
    }
}

void Console::phaseClicked(BitmapButton* button) {
    model_.commitValue(button->tag(), togglePhase(button));
}

void Console::muteClicked(BitmapButton* button) {
    model_.commitValue(button->tag(), ToggleTwoState(button));
}

void Console::eqPassClicked() {
    auto* button = window_.controls().graph.eqPass;
    const int value = ToggleTwoState(button);
    const int page = std::clamp(pageOf(button->tag()), 0, PageCount - 1);
    eqPassState_[static_cast<std::size_t>(page)] = value;
    model_.commitValue(button->tag(), value);
    window_.controls().graph.passLabel->setVisible(value == 1);
    updateEqResetButton();
}

void Console::eqResetClicked() {
    ViewSelection& selection = model_.selection();
    model_.resetEq(selection.CurrentView / 256);
    selection.CurrentView = selectView(currentViewType_);
    refreshView(selection.CurrentView / 256);
    emit redrawRequested();
}

void Console::autoManualClicked(BitmapButton* button) {
    const int value = selectAutoManual(button);
    model_.commitValue(ManualSlot, value);
    manual_ = value != 0;
    setOutputEditing(manual_);
    const bool grey = !manual_ && model_.selection().CurrentView / 256 == PageMain;
    curveColour_ = CurveColour(grey);
    emit redrawRequested();
}

void Console::singDiscoClicked(BitmapButton* button) {
    const int value = selectOutputMode(button);
    model_.commitValue(OutputModeSlot, value);
    ViewSelection& selection = model_.selection();
    selection.OutputModeOffset = value;
    selection.CurrentView = selectView(currentViewType_);
    refreshView(selection.CurrentView / 256);
    emit redrawRequested();
}

void Console::switchPairClicked(BitmapButton* button) {
    for (const SwitchPair& pair : SwitchPairs) {
        const WindowControls::OptionPair& buttons = window_.controls().settings.*pair.buttons;
        const bool second = button == buttons[1];
        if (!second && button != buttons[0])
            continue;
        const int value = showOptionPair(button);
        // Without independent left and right, music, Main and Surround are
        // linked from now on, and their views edit the left channel.
        const bool linking =
            pair.slot == makeTag(PageSystem, 3) && second && !flags_.sendingSuppressed;
        if (linking) {
            for (int slot : {8, 89, 90})
                model_.commitValue(makeTag(PageMusic, slot), 1);
        }
        model_.commitValue(pair.slot, value);
        if (linking) {
            ViewSelection& selection = model_.selection();
            selection.MusicLinkState = 1;
            selection.MainLinkState = 1;
            selection.SurroundLinkState = 1;
            selection.CurrentView = selectView(currentViewType_);
            refreshView(selection.CurrentView / 256);
        }
        return;
    }
}

void Console::effectTabClicked(ToolButton* tab) {
    emit viewChanging();
    selectEffectTab(tab);
    lastEffectTab_ = std::clamp(tab->tag(), 0, 2);
    const bool reverb = lastEffectTab_ == 2;
    window_.controls().pages.effectPages->setCurrentIndex(reverb ? 1 : 0);
    const int page = reverb ? PageReverb : PageEcho;
    ViewSelection& selection = model_.selection();
    selection.CurrentView = makeTag(page, 2);
    selection.CurrentViewPage = page;
    refreshView(page);
    emit redrawRequested();
}

void Console::hintTabClicked(ToolButton* tab) {
    emit viewChanging();
    selectHintTab(tab);
    ViewSelection& selection = model_.selection();
    selection.CurrentView = makeTag(PageHint, 4);
    selection.CurrentViewPage = PageHint;
    refreshView(PageHint);
    emit redrawRequested();
}

void Console::editClicked(Edit* edit) {
    auto* bound = dynamic_cast<Edit*>(bindings_.control(edit->tag()));
    if (bound != nullptr) {
        wheelTarget_ = true;
        activeEdit_ = bound;
        bound->setFocus();
        lastGoodText_ = bound->text();
    }
    const QScopedValueRollback quiet(flags_.sendingSuppressed, true);
    applyTypedText(ActionSet);
}

void Console::spinClicked(SpinButtons* spin, int action) {
    Control* bound = bindings_.control(spin->tag());
    if (auto* edit = dynamic_cast<Edit*>(bound)) {
        // A garbled text is then put back to this edit's own last text.
        if (edit != activeEdit_)
            lastGoodText_ = edit->text();
        activeEdit_ = edit;
        edit->setFocus();
        applyTypedText(action);
    } else if (auto* bar = dynamic_cast<TrackBar*>(bound)) {
        bar->setPosition(bar->position() + (action == ActionStepUp ? 1 : -1));
    }
}

void Console::panBarMoved(ScrollBox* box, int position) {
    box->horizontalScrollBar()->setValue(position * build::BandColumnWidth);
}

void Console::applyTypedText(int action) {
    Edit* edit = activeEdit_;
    // A greyed edit (automatic mode, a locked console) keeps its value
    // whatever the wheel, the arrows or a spin button say.
    if (edit == nullptr || edit == placeholderEdit_ || !edit->isEnabled())
        return;
    QString digits;
    for (QChar c : edit->text()) {
        if (c == QLatin1Char('-') || c == QLatin1Char('.') ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            digits.append(c);
    }
    bool ok = !digits.isEmpty();
    const double number = ok ? digits.toDouble(&ok) : 0.0;
    if (ok && edit->valueKind() == ValueKind::None) {
        prompter_.showMessage("error");
        ok = false;
    }
    if (!ok) {
        edit->setText(lastGoodText_);
        return;
    }
    showValue(edit, action, false, ParseValue(edit->valueKind(), number));
    lastGoodText_ = edit->text();
}

} // namespace kdsp
