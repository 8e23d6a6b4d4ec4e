/*
 * Runs the console's lifetime. The constructor builds its parts and wires handlers, start() binds
 * and resets on the first show, and sheetBuilt catches up sheets built later. Language switches,
 * model callbacks and the timer tick report onward through signals and the prompter.
 */
#include "app/console/console.h"

#include "app/console/input_router.h"
#include "app/console/window_language.h"
#include "app/controls/containers.h"
#include "app/window/main_window.h"

#include <QTimer>

namespace kdsp {

Console::Console(MainWindow& window, ParameterStore& store, CommitSink& commits, Prompter& prompter)
    : window_(window), prompter_(prompter), model_(store, commits, *this),
      bindings_(window.bindings(), window.controls()), values_(model_, bindings_, focus_),
      edits_(model_, bindings_, values_, focus_, prompter, language_),
      output_(model_, bindings_, values_), links_(bindings_, language_),
      modes_(bindings_, model_.store()),
      bands_(model_, bindings_, values_, focus_, [this] { emit redrawRequested(); }),
      volumes_(model_, bindings_, values_),
      system_(model_, bindings_, values_, language_, [this] { views_.reselect(); }),
      binder_(model_, bindings_, values_, volumes_),
      views_(window, model_, bindings_, output_, links_, focus_, language_, *this),
      graphHost_(*this, model_, bindings_, values_, edits_, output_) {
    // Focus starts on the frequency edit of the first music band.
    focus_.active = bindings_.edit(makeTag(PageMusic, bandSlot(PageMusic, 0) + BandFrequency));
    connectHandlers();
    // Before anyone else hears of a download: the lock check comes first.
    connect(this, &Console::downloadShown, &cues_, &EditorCues::downloadShown);
    inputs_ = std::make_unique<InputRouter>(window_, *this);
    connect(&window_, &MainWindow::sheetBuilt, this, &Console::sheetBuilt);
}

Console::~Console() = default;

EditorParts Console::editorParts() {
    return {model_,
            bindings_,
            focus_,
            edits_,
            modes_,
            language_,
            cues_,
            [this](ToolButton* tab) { views_.selectTab(tab); },
            [this] { showWholeImage(); }};
}

void Console::start() {
    // A second call, such as the one from the window's first show, does nothing.
    if (started_)
        return;
    started_ = true;
    bindControls();
    model_.resetEq(ResetAllPages);
    views_.selectTab(bindings_.viewSelectors[0]);
    QTimer* timer = controls().graphTimer;
    timer->start();
    // Each last edit restarts the timer if it has stopped, so tick runs again to report it; a
    // running timer is left alone.
    values_.onLastEdit([timer] {
        if (!timer->isActive())
            timer->start();
    });
}

void Console::sheetBuilt(int sheet) {
    ShowSheetIn(*window_.pageArea()->widget(sheet), language_);
    // Before start the first refresh shows every value.
    if (started_)
        showWholeImage();
    // No handler hears the values going in.
    connectSheetButtons(sheet);
    // Bindings the new sheet registered get their handlers here; the counters in
    // connectNewBindings keep earlier bindings from being wired twice.
    connectNewBindings();
    emit cues_.sheetBuilt(sheet);
}

// --- Language --------------------------------------------------------------

void Console::setLanguage(Language language) {
    // Setting the same language again does nothing and emits no languageChanged.
    if (language == language_)
        return;
    language_ = language;
    ShowWindowIn(window_, language, links_.connected());
    emit languageChanged(language);
}

void Console::switchLanguage() {
    auto* button = controls().tabs.language;
    // The button's tag picks the next language: 0 gives English and anything else Chinese. 1 - tag
    // then flips 0 to 1 and 1 to 0.
    setLanguage(button->tag() == 0 ? Language::English : Language::Chinese);
    button->setTag(1 - button->tag());
    views_.reselect();
}

void Console::showPrompt(std::string_view chinese, std::string_view english) {
    // Only Chinese gets the Chinese text; any other language gets the English one.
    prompter_.showMessage(language_ == Language::Chinese ? chinese : english);
}

// --- Model observer --------------------------------------------------------

void Console::musicInputGainEnabled(bool enabled) {
    controls().pages.inputGain->setEnabled(enabled);
    controls().pages.inputGainSpin->setEnabled(enabled);
}

void Console::refreshRequested(int viewPage) {
    refreshView(viewPage);
}

// --- Timer --------------------------------------------------

void Console::tick() {
    const TagValue lastEdit = values_.lastEdit();
    // Emits only when the last edit differs from the one last reported, so an idle timer repeats
    // nothing.
    if (lastEdit == lastDrawn_)
        return;
    lastDrawn_ = lastEdit;
    emit lastEditChanged(lastEdit);
}

bool Console::locked() const {
    // Locked exactly while the unlock panel is shown.
    return !controls().unlock.panel->isHidden();
}

} // namespace kdsp
