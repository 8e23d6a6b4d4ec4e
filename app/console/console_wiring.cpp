/*
 * Connects each control to its user handler. connectHandlers runs in the constructor and wires the
 * panel buttons, then the sheets already built, then every binding so far, then the timer. Sheets
 * built later add their buttons through connectSheetButtons and their bindings through
 * connectNewBindings. Its counters remember how many bindings and spin buttons are already wired,
 * so each is connected once. Binding handlers are chosen by the binding's kind and page.
 */
#include "app/console/console.h"
#include "app/window/main_window.h"
#include "model/value_scales.h"

#include <QScrollBar>
#include <QTimer>

namespace kdsp {

void Console::connectHandlers() {
    connectPanelButtons();
    // Unbuilt sheets are skipped here; sheetBuilt wires them when they appear.
    for (int sheet = 0; sheet < sheet::Count; ++sheet) {
        if (controls().built(sheet))
            connectSheetButtons(sheet);
    }
    connectNewBindings();
    // The window timer drives tick, which reports changed last edits.
    connect(controls().graphTimer, &QTimer::timeout, this, &Console::tick);
}

void Console::connectNewBindings() {
    // Every binding gets the handler of its kind once; the handler finds its
    // slot through the control's tag when it runs.
    const auto& bindings = bindings_.registry().all();
    // The counters resume where the last call stopped. For example, with 40 bindings wired and 55
    // registered, only indices 40 to 54 are connected now.
    for (; wiredBindings_ < bindings.size(); ++wiredBindings_)
        connectBinding(*bindings[wiredBindings_]);
    const auto& spins = bindings_.registry().spins();
    for (; wiredSpins_ < spins.size(); ++wiredSpins_)
        connectSpin(spins[wiredSpins_]);
}

void Console::connectSheetButtons(int sheet) {
    const WindowControls::Pages& pages = controls().pages;
    const WindowControls::Settings& settings = controls().settings;
    // Moving a strip's pan bar reports the bar position together with that strip's box.
    const auto connectPan = [this](const WindowControls::PannedStrip& pan) {
        ScrollBox* box = pan.box;
        connect(pan.pan, &QScrollBar::valueChanged, this,
                [this, box](int position) { panBarMoved(box, position); });
    };
    // A user change in a mode box shows the chosen mode's name.
    const auto connectModeBox = [this](const WindowControls::ModeGroup& group) {
        ComboBox* box = group.box;
        connect(box, &ComboBox::userChanged, this, [this, box] { modes_.showChosenName(box); });
    };
    // The record, system and dynamic equaliser sheets need nothing beyond their bindings.
    switch (sheet) {
    case sheet::Music:
        connectPan(pages.musicStrip);
        break;
    case sheet::Mic:
        connectPan(pages.micStrip);
        break;
    case sheet::Effect:
        for (ToolButton* tab : bindings_.effectSelectors)
            connect(tab, &QToolButton::clicked, this,
                    [this, tab] { views_.effectTabClicked(tab); });
        break;
    case sheet::Output:
        connectPan(pages.outputStrip);
        break;
    case sheet::Hint:
        for (ToolButton* tab : bindings_.hintSelectors)
            connect(tab, &QToolButton::clicked, this, [this, tab] { views_.hintTabClicked(tab); });
        connectModeBox(settings.modes[1]);
        break;
    // The volume-per-mode and left/right pairs are wired when the auxiliary sheet is built, unlike
    // the key lock pair, which connectPanelButtons wires at once.
    case sheet::Aux:
        for (const auto& pair : {settings.volumePerMode, settings.lrIndependent}) {
            for (BitmapButton* button : pair)
                connect(button, &QPushButton::clicked, this,
                        [this, button] { system_.switchPairClicked(button); });
        }
        connectModeBox(settings.modes[2]);
        break;
    default:
        break;
    }
}

void Console::connectPanelButtons() {
    // Panel controls exist from the start, so they are wired once, whichever sheets are built.
    for (ToolButton* tab : bindings_.viewSelectors)
        connect(tab, &QToolButton::clicked, this, [this, tab] { views_.selectTab(tab); });
    for (BitmapButton* button : bindings_.linkButtons)
        connect(button, &QPushButton::clicked, this,
                [this, button] { views_.linkButtonClick(button); });
    for (BitmapButton* button : bindings_.outputModeButtons)
        connect(button, &QPushButton::clicked, this, [this, button] { singDiscoClicked(button); });
    for (BitmapButton* button : {controls().graph.autoMode, controls().graph.manualMode}) {
        connect(button, &QPushButton::clicked, this, [this, button] { autoManualClicked(button); });
    }
    const WindowControls::Settings& settings = controls().settings;
    for (BitmapButton* button : settings.keyLock)
        connect(button, &QPushButton::clicked, this,
                [this, button] { system_.switchPairClicked(button); });
    connect(controls().tabs.language, &QToolButton::clicked, this, &Console::switchLanguage);
    connect(controls().graph.eqReset, &QPushButton::clicked, this, &Console::eqResetClicked);
    connect(controls().graph.eqPass, &QPushButton::clicked, this,
            [this] { output_.eqPassClicked(); });
    ComboBox* systemModes = settings.modes[0].box;
    connect(systemModes, &ComboBox::userChanged, this,
            [this, systemModes] { modes_.showChosenName(systemModes); });
}

void Console::connectBinding(ControlBinding& binding) {
    switch (binding.kind()) {
    case BindingKind::Bar: {
        auto& bar = *binding.as<BarBinding>();
        // Bars on the volume page go to the volume bars; every other bar goes to barChanged.
        if (pageOf(bar.tag()) == PageVolume)
            bar.onCommitted(this, [this, &bar] { volumes_.moved(&bar.bar()); });
        else
            bar.onCommitted(this, [this, &bar] { barChanged(bar); });
        break;
    }
    case BindingKind::TwoState: {
        auto& button = *binding.as<TwoStateBinding>();
        // The output section handles the pass button.
        if (&button.button() != controls().graph.eqPass)
            button.onCommitted(this, [this, &button] { twoStateClicked(button); });
        break;
    }
    case BindingKind::Choice:
        connectChoice(*binding.as<ChoiceBinding>());
        break;
    case BindingKind::Edit: {
        auto& edit = *binding.as<EditBinding>();
        // An edit binding has two handlers: one for a commit from the edit itself and one for a
        // move of its gain bar.
        edit.onCommitted(this, [this, &edit] { edits_.clicked(&edit.edit()); });
        edit.onBarMoved(this, [this, &edit] { gainBarChanged(edit); });
        break;
    }
    case BindingKind::TypeLetters:
    case BindingKind::Triggers:
        // Wired with the type box they choose for.
        break;
    }
}

void Console::connectChoice(ChoiceBinding& choice) {
    ComboBox* box = &choice.box();
    // For a band type box with letters or triggers, both its own commit and a pick from the
    // letters or triggers go to the band editor.
    if (ControlBinding* choices = choice.choices()) {
        choice.onCommitted(this, [this, &choice] { bands_.typeChanged(choice); });
        const auto choose = [this, &choice](int type) { bands_.choose(choice, type); };
        if (auto* letters = choices->as<TypeLetterBinding>())
            letters->onCommitted(this, choose);
        else if (auto* triggers = choices->as<TriggerBinding>())
            triggers->onCommitted(this, choose);
    } else if (box->valueKind() == ValueKind::CrossoverType) {
        choice.onCommitted(this, [this, box] { bands_.crossoverTypeChanged(box); });
    } else if (pageOf(choice.tag()) != PageSystem) {
        choice.onCommitted(this, [this, box] { sourceBoxChanged(box); });
    }
}

void Console::connectSpin(SpinButtons* spin) {
    // Up and down clicks both go to spinClicked and differ only in the step direction.
    connect(spin, &SpinButtons::upClicked, this,
            [this, spin] { edits_.spinClicked(spin, EditAction::StepUp); });
    connect(spin, &SpinButtons::downClicked, this,
            [this, spin] { edits_.spinClicked(spin, EditAction::StepDown); });
}

} // namespace kdsp
