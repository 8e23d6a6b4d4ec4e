/*
 * Ties the undo history, the A/B tunings, the compare dialog, the unsaved mark and the
 * unsent-changes tracker to the main window's title buttons and the console. attach() must run
 * before any handler that reaches the window or console. It builds the helpers, connects buttons
 * and signals, installs the close guard and starts a clock that advances the edit clock and
 * retries a waiting upload. Code-made edits go through commitStep or commitAsOneStep, which seal
 * the history around them. Downloads, file loads and tuning switches clear or resync the history
 * and reset the baseline.
 */
#include "app/workflows/workflows.h"

#include "app/console/console.h"
#include "app/controls/buttons.h"
#include "app/controls/containers.h"
#include "app/controls/inputs.h"
#include "app/dialogs/compare_dialog.h"
#include "app/editors/file_panel.h"
#include "app/qt_text.h"
#include "app/window/main_window.h"
#include "app/workflows/undo_keys.h"
#include "app/workflows/unsaved_mark.h"
#include "link/link_engine.h"
#include "link/link_texts.h"
#include "model/addresses.h"

#include <QTimer>
#include <utility>

namespace kdsp {

namespace {

// Each timeout is one tick of the recording clock, so the quiet time between a drag's changes is
// counted in steps of 100 ms.
constexpr int ClockIntervalMs = 100;

// In the order of buttons() below.
const Bilingual Tips[] = {
    {"撤销上一步修改 (Ctrl+Z)", "Undo the last change (Ctrl+Z)"},
    {"重做撤销的修改 (Ctrl+Shift+Z, Ctrl+Y)", "Redo the change undone (Ctrl+Shift+Z, Ctrl+Y)"},
    {"调音A: 空时保存当前参数, 否则切换到A",
     "Tuning A: keeps the settings when empty, otherwise switches to A"},
    {"调音B: 空时保存当前参数, 否则切换到B",
     "Tuning B: keeps the settings when empty, otherwise switches to B"},
    {"对比当前参数与预设文件或设备模式",
     "Compare the settings with a preset file or a device mode"},
};

// The order must match Tips, since showLanguage pairs the two by index.
std::array<ToolButton*, 5> buttons(const WindowControls::Title& title) {
    return {title.undo, title.redo, title.tunings[0], title.tunings[1], title.compare};
}

} // namespace

Workflows::Workflows(CommitRecorder& recorder) : recording_(recorder) {
    connect(&recording_, &EditRecording::valueCommitted, this, &Workflows::committed);
    connect(&recording_, &EditRecording::recorded, this, &Workflows::showState);
    connect(&clock_, &QTimer::timeout, this, &Workflows::tick);
}

Workflows::~Workflows() {
    // Clearing the guard drops the lambda that captured this object.
    if (parts_.window != nullptr)
        parts_.window->setCloseGuard({});
}

void Workflows::attach(Attachments parts) {
    parts_ = std::move(parts);
    MainWindow& window = *parts_.window;
    Console& console = *parts_.console;
    recording_.watch(console.model().store());
    recording_.watchMouse();
    // Without both an engine and a prompter there is no unsent tracking. The handlers that test
    // unsent_ then do nothing.
    if (parts_.engine != nullptr && parts_.prompter != nullptr)
        unsent_ = std::make_unique<UnsentChanges>(*parts_.engine, console.model().store(),
                                                  *parts_.prompter);
    mark_ = std::make_unique<UnsavedMark>(window, console.model().store());
    keys_ = std::make_unique<UndoKeys>(
        window, window.controls().tabs.focusSink, [this] { undo(); }, [this] { redo(); });

    const WindowControls::Title& title = window.controls().title;
    connect(title.undo, &QToolButton::clicked, this, &Workflows::undo);
    connect(title.redo, &QToolButton::clicked, this, &Workflows::redo);
    connect(title.tunings[0], &QToolButton::clicked, this, [this] { pressSlot(AbSlots::A); });
    connect(title.tunings[1], &QToolButton::clicked, this, [this] { pressSlot(AbSlots::B); });
    connect(title.compare, &QToolButton::clicked, this, &Workflows::openCompare);

    connect(&console, &Console::downloadShown, this, &Workflows::imageReplaced);
    connect(&console, &Console::languageChanged, this, &Workflows::showLanguage);
    connect(parts_.files, &FilePanel::saved, this, &Workflows::fileSaved);
    connect(parts_.files, &FilePanel::loaded, this, &Workflows::fileLoaded);
    window.setCloseGuard([this] { return mayClose(); });

    showLanguage(console.language());
    showState();
    clock_.start(ClockIntervalMs);
}

bool Workflows::unsaved() const {
    return mark_ && mark_->unsaved();
}

// While the window's editing gate is closed, undo, redo, the tunings and fits do nothing.
bool Workflows::editable() const {
    return parts_.window != nullptr && parts_.window->editingGate().open();
}

void Workflows::finishAction() {
    // Typing still in an edit is committed and the pending commit is settled first. That typing
    // becomes a step of its own instead of joining the next action.
    parts_.console->finishTyping();
    recording_.settleNow();
}

void Workflows::undo() {
    if (!editable())
        return;
    finishAction();
    apply(recording_.history().undo());
}

void Workflows::redo() {
    if (!editable())
        return;
    finishAction();
    apply(recording_.history().redo());
}

bool Workflows::commitAsOneStep(const std::vector<ParameterWrite>& writes) {
    if (!editable())
        return false;
    finishAction();
    EditHistory& history = recording_.history();
    // Sealing before and after keeps the batch from merging with the neighbouring steps, so one
    // undo takes back exactly these writes.
    history.seal();
    ParameterStore& store = parts_.console->model().store();
    for (const ParameterWrite& write : writes) {
        // Writes that already match the store are skipped, so they add nothing to the step or the
        // link.
        if (store.value(write.tag) == write.value)
            continue;
        store.setValue(write.tag, write.value);
        recording_.recorder().sendParameter(write.tag, write.value);
    }
    recording_.settleNow();
    history.seal();
    parts_.console->showWholeImage();
    showState();
    return true;
}

bool Workflows::applyFit(const std::vector<ParameterWrite>& writes, Bilingual equaliser) {
    if (!editable())
        return false;
    // Text typed before the fit is an edit of its own: going back to the
    // image before the fit keeps it.
    finishAction();
    const PageTable before = parts_.console->model().store();
    if (!commitAsOneStep(writes))
        return false;
    // An entry is kept only when the fit changed the store; applying the same fit twice adds it
    // once.
    if (parts_.console->model().store() != before)
        imagesBeforeFits_.push_back({std::move(equaliser), before});
    return true;
}

void Workflows::pressSlot(int slot) {
    if (!editable())
        return;
    finishAction();
    const std::vector<ParameterWrite> writes = ab_.press(slot, parts_.console->model().store());
    // When the press yields no writes, the history is kept and only the buttons' look is updated.
    if (!writes.empty()) {
        // The steps were made on the tuning just left.
        recording_.history().clear();
        apply(writes);
    }
    showState();
}

void Workflows::openCompare() {
    finishAction();
    compareDialog()->showFor(parts_.console->language());
}

// Made when first opened: a dialog waiting in the window costs its share of
// the style sheet.
CompareDialog* Workflows::compareDialog() {
    // The dialog commits through commitAsOneStep, so its writes are one undoable step under the
    // same editable check.
    if (compare_ == nullptr)
        compare_ = new CompareDialog(
            parts_.window, parts_.console->model().store(),
            {parts_.folders, &modeImages_, parts_.systemModeName, &imagesBeforeFits_},
            [this](const std::vector<ParameterWrite>& writes) { return commitAsOneStep(writes); });
    return compare_;
}

void Workflows::boxReported(Tag tag) {
    recording_.recorder().absorb(tag);
    showState();
}

void Workflows::systemModeStored() {
    const int mode = parts_.window->controls().settings.modes[0].box->itemIndex();
    // A negative or too large index stores nothing.
    if (mode >= 0 && mode < ModesPerList)
        modeImages_[mode] = parts_.console->model().store();
}

// Unlike commitAsOneStep, this writes every value, equal or not, and skips the editable check.
void Workflows::commitStep(std::span<const ParameterWrite> writes) {
    recording_.settleNow();
    recording_.history().seal();
    ParameterStore& store = parts_.console->model().store();
    for (const ParameterWrite& write : writes) {
        store.setValue(write.tag, write.value);
        recording_.recorder().sendParameter(write.tag, write.value);
    }
    recording_.settleNow();
    recording_.history().seal();
    parts_.console->showWholeImage();
}

void Workflows::commitPassing(std::span<const ParameterWrite> writes) {
    recording_.recorder().replay(writes);
    // Only the written controls are redrawn, not the whole image as in apply().
    for (const ParameterWrite& write : writes)
        parts_.console->showStoredValue(write.tag, write.value);
}

void Workflows::apply(const std::vector<ParameterWrite>& writes) {
    if (writes.empty())
        return;
    recording_.recorder().replay(writes);
    parts_.console->showWholeImage();
    showState();
}

void Workflows::pressLink() {
    finishAction();
    if (unsent_ && !unsent_->mayLink(parts_.console->language()))
        return;
    parts_.engine->pressLinkButton();
}

bool Workflows::unsent() const {
    return unsent_ && unsent_->any();
}

void Workflows::tick() {
    recording_.tick();
    uploadKeptChanges();
}

void Workflows::uploadKeptChanges() {
    // A locked console puts the upload off. The next clock tick tries again while keptWaiting_ is
    // set.
    if (!keptWaiting_ || parts_.console->locked())
        return;
    keptWaiting_ = false;
    unsent_->upload();
}

void Workflows::linkTicked() {
    if (unsent_)
        unsent_->linkTicked();
}

void Workflows::linkBusy(bool busy) {
    if (unsent_)
        unsent_->busyChanged(busy);
}

void Workflows::transferArrived() {
    if (unsent_)
        arrival_ = unsent_->transferArrived(parts_.console->language());
}

void Workflows::imageReplaced() {
    if (!mark_)
        return;
    using Arrival = UnsentChanges::Arrival;
    // exchange resets arrival_ to Replaced, so an image shown without a new transferArrived counts
    // as a plain replacement.
    switch (std::exchange(arrival_, Arrival::Replaced)) {
    case Arrival::ChangesKept:
        // The user's changes stand on the box's image: they stay undoable
        // and unsaved, and go to the box once the link is up.
        recording_.recorder().resync();
        ab_.imageReplaced();
        // The baseline is the box's image, not the store, so the put-back changes show as unsaved.
        mark_->setBaseline(unsent_->boxImage());
        showState();
        keptWaiting_ = true;
        // The upload starts from the event loop after this handler returns. If the console is
        // locked then, the clock retries.
        QTimer::singleShot(0, this, &Workflows::uploadKeptChanges);
        return;
    case Arrival::Sent:
        recording_.recorder().resync();
        showState();
        // The switches are sent after this handler returns, once the uploaded pages have arrived.
        QTimer::singleShot(0, this, [this] { unsent_->sendSwitches(); });
        return;
    case Arrival::Replaced:
        break;
    }
    // Only a download that reports the recalled mode as current is that
    // mode; a recall the box never confirmed leaves no image.
    const PageTable& store = parts_.console->model().store();
    // Example: committing SystemMode 2 sets recalledMode_ to 2. The next download that reports 2
    // is stored as mode 2's image.
    if (recalledMode_ && store.value(address::SystemMode) == *recalledMode_)
        modeImages_[*recalledMode_] = store;
    recalledMode_.reset();
    recording_.history().clear();
    recording_.recorder().resync();
    ab_.imageReplaced();
    mark_->setBaseline();
    showState();
}

void Workflows::committed(Tag storeTag, std::int32_t value) {
    // The box's setup after this recall is the stored mode itself.
    if (storeTag == address::SystemMode && value >= 0 && value < ModesPerList)
        recalledMode_ = value;
}

void Workflows::fileSaved(PresetKind kind) {
    // A drag continued after the save is a step of its own, so undo comes
    // back to what was saved.
    recording_.history().seal();
    const PresetKindInfo& info = InfoOf(kind);
    // Only the pages this kind writes join the baseline, so unsaved changes on other pages keep
    // the mark.
    mark_->setBaseline(info.firstPageWritten, info.lastPageWritten);
    showState();
}

void Workflows::fileLoaded(PresetKind kind) {
    const PresetKindInfo& info = InfoOf(kind);
    recording_.history().clear();
    recording_.recorder().resync();
    ab_.imageReplaced();
    // The pages the kind accepts, not the ones it writes, become the baseline.
    mark_->setBaseline(info.firstPageAccepted, info.lastPageAccepted);
    showState();
}

void Workflows::showState() {
    if (!mark_)
        return;
    const WindowControls::Title& title = parts_.window->controls().title;
    title.undo->setEnabled(recording_.history().canUndo());
    title.redo->setEnabled(recording_.history().canRedo());
    title.tunings[0]->setSelectedLook(ab_.active() == AbSlots::A);
    title.tunings[1]->setSelectedLook(ab_.active() == AbSlots::B);
    // The mark is recomputed here so the title follows every state change.
    mark_->update();
}

void Workflows::showLanguage(Language language) {
    const auto shown = buttons(parts_.window->controls().title);
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i]->setToolTip(QtText(Tips[i].in(language)));
}

bool Workflows::mayClose() {
    return mayDiscardUnsaved();
}

bool Workflows::mayReplaceImage() {
    return mayDiscardUnsaved();
}

bool Workflows::mayDiscardUnsaved() {
    // Pending typing is committed first so the comparison includes it.
    finishAction();
    return mark_->mayClose(parts_.console->language(), parts_.ask,
                           [this] { return saveBeforeClosing(); });
}

bool Workflows::saveBeforeClosing() {
    const WindowControls::Settings& settings = parts_.window->controls().settings;
    Edit* name = settings.files[0].name;
    // A name of only spaces counts as none.
    if (name->text().trimmed().isEmpty()) {
        // No name to save under: the file panel is shown for one to be typed.
        settings.pages->setCurrentIndex(1);
        name->setFocus();
        parts_.console->showPrompt("请先在文件名框中输入预设文件的名称，再保存。",
                                   "Type a name for the preset file in the file name box, then "
                                   "save.");
        // false keeps the window open so a name can be typed and saved.
        return false;
    }
    parts_.files->save(PresetKind::WholeSetup);
    // The close goes on only if the save cleared the unsaved mark.
    return !mark_->unsaved();
}

} // namespace kdsp
