#include "app/console/console.h"
#include "app/console/control_looks.h"
#include "app/console/window_language.h"
#include "app/qt_text.h"
#include "app/window/band_strip.h"
#include "app/window/main_window.h"
#include "model/value_scales.h"
#include "presets/mode_texts.h"

#include <QScrollBar>

namespace kdsp {

namespace {

using Look = BitmapButton::Look;

// The switch pairs and the slot each one sets.
struct SwitchPair {
    const char* first;  // value 0
    const char* second; // value 1
    Tag slot;
};
constexpr SwitchPair SwitchPairs[] = {
    {"SysVolRunBtn1", "SysVolRunBtn2", makeTag(PageVolume, 9)},
    {"SysPanelBtn1", "SysPanelBtn2", makeTag(PageSystem, 4)},
    {"SysLRBtn1", "SysLRBtn2", makeTag(PageSystem, 3)},
};

// The two buttons of each option pair: the first stands for 0, the second 1.
constexpr std::pair<const char*, const char*> OptionPairs[] = {
    {"SysVolRunBtn1", "SysVolRunBtn2"}, {"SysPanelBtn1", "SysPanelBtn2"},
    {"SysLRBtn1", "SysLRBtn2"},         {"SysUserBtn", "SysManagerBtn"},
    {"SysRemoteBtn1", "SysRemoteBtn2"},
};

constexpr Tag OutputModeSlot = makeTag(PageMusic, 86);

} // namespace

void Console::barChanged(TrackBar* bar) {
    if (auto* pane = dynamic_cast<StatusPane*>(bindings_.readout(bar->tag())))
        values_.show(pane, ActionSet, ValueOrigin::Edit, bar->position());
    // Arrow keys and the wheel stop acting on an edit chosen before, when
    // the user moved the bar.
    focus_.clear();
}

void Console::gainBarChanged(TrackBar* bar) {
    auto* edit = dynamic_cast<Edit*>(bindings_.control(bar->tag()));
    if (edit == nullptr)
        return;
    focus_.active = edit;
    values_.show(edit, ActionSet, ValueOrigin::Edit, bar->position());
}

void Console::sourceBoxChanged(ComboBox* box) {
    model_.commitValue(box->tag(), box->itemIndex());
    if (box->objectName() != QLatin1String("SysInputBox"))
        return;
    // Each source keeps its own gain.
    const Tag gainView = makeTag(PageMusic, 0);
    const int raw = model_.store().value(model_.resolveStoreTag(gainView));
    model_.viewValues().setValue(gainView, raw);
    find<Edit>("MusGain1Edit")->setCaption(QtText(FormatValue(5, raw)));
    const int index = std::clamp(box->itemIndex(), 0, static_cast<int>(InputSources().size()) - 1);
    const InputSourceText& text = InputSources()[static_cast<std::size_t>(index)];
    ShowBilingual(find<PlainLabel>("InputLabel"), language_, text.chineseVolumeLabel,
                  text.englishVolumeLabel);
}

void Console::phaseClicked(BitmapButton* button) {
    model_.commitValue(button->tag(), TogglePhase(button, *find<BitmapButton>("ExampleBtn2")));
}

void Console::muteClicked(BitmapButton* button) {
    model_.commitValue(button->tag(), ToggleTwoState(button));
}

void Console::eqResetClicked() {
    model_.resetEq(model_.selection().CurrentView / 256);
    views_.reselect();
    emit redrawRequested();
}

void Console::autoManualClicked(BitmapButton* button) {
    output_.autoManualClicked(button);
    emit redrawRequested();
}

void Console::singDiscoClicked(BitmapButton* button) {
    const int value = output_.selectOutputMode(button);
    model_.commitValue(OutputModeSlot, value);
    model_.selection().OutputModeOffset = value;
    views_.reselect();
    emit redrawRequested();
}

int Console::showOptionPair(const BitmapButton* button) {
    const int value = button->hint().toInt();
    for (const auto& [first, second] : OptionPairs) {
        auto* zero = find<BitmapButton>(first);
        auto* one = find<BitmapButton>(second);
        if (button != zero && button != one)
            continue;
        zero->setLook(value == 0 ? Look::Down : Look::Up);
        one->setLook(value == 1 ? Look::Down : Look::Up);
        break;
    }
    return value;
}

void Console::applyOptionPair(BitmapButton* button) {
    const int value = showOptionPair(button);
    for (const SwitchPair& pair : SwitchPairs) {
        if (button == find<BitmapButton>(pair.first) || button == find<BitmapButton>(pair.second))
            values_.storeUnsent(pair.slot, value);
    }
}

void Console::switchPairClicked(BitmapButton* button) {
    for (const SwitchPair& pair : SwitchPairs) {
        const bool second = button == find<BitmapButton>(pair.second);
        if (!second && button != find<BitmapButton>(pair.first))
            continue;
        const int value = showOptionPair(button);
        // Without independent left and right, music, Main and Surround are
        // linked from now on, and their views edit the left channel.
        const bool linking = pair.slot == makeTag(PageSystem, 3) && second;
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
            views_.reselect();
        }
        return;
    }
}

void Console::editClicked(Edit* edit) {
    auto* bound = dynamic_cast<Edit*>(bindings_.control(edit->tag()));
    if (bound != nullptr) {
        focus_.wheel = true;
        focus_.active = bound;
        bound->setFocus();
        focus_.lastGoodText = bound->text();
    }
    applyTypedText(ActionSet, ValueOrigin::Canonical);
}

void Console::spinClicked(SpinButtons* spin, int action) {
    Control* bound = bindings_.control(spin->tag());
    if (auto* edit = dynamic_cast<Edit*>(bound)) {
        // A garbled text is then put back to this edit's own last text.
        if (edit != focus_.active)
            focus_.lastGoodText = edit->text();
        focus_.active = edit;
        edit->setFocus();
        applyTypedText(action);
    } else if (auto* bar = dynamic_cast<TrackBar*>(bound)) {
        bar->setPosition(bar->position() + (action == ActionStepUp ? 1 : -1));
    }
}

void Console::panBarMoved(const char* box, int position) {
    find<ScrollBox>(box)->horizontalScrollBar()->setValue(position * build::BandColumnWidth);
}

void Console::applyTypedText(int action, ValueOrigin origin) {
    Edit* edit = focus_.active;
    // A greyed edit (automatic mode, a locked console) keeps its value
    // whatever the wheel, the arrows or a spin button say.
    if (edit == nullptr || edit == focus_.placeholder || !edit->isEnabled())
        return;
    QString digits;
    for (QChar c : edit->text()) {
        if (c == QLatin1Char('-') || c == QLatin1Char('.') ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            digits.append(c);
    }
    bool ok = !digits.isEmpty();
    const double number = ok ? digits.toDouble(&ok) : 0.0;
    if (ok && edit->hint().isEmpty()) {
        prompter_.showMessage("error");
        ok = false;
    }
    if (!ok) {
        edit->setText(focus_.lastGoodText);
        return;
    }
    values_.show(edit, action, origin, ParseValue(edit->hint().toInt(), number));
    focus_.lastGoodText = edit->text();
}

} // namespace kdsp
