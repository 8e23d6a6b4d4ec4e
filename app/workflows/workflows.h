#pragma once

#include "app/dialogs/compared_images.h"
#include "app/workflows/edit_recording.h"
#include "app/workflows/unsaved_question.h"
#include "app/workflows/unsent_changes.h"
#include "model/ab_slots.h"
#include "model/bilingual.h"
#include "presets/preset_folders.h"
#include "presets/preset_kind.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace kdsp {

class CompareDialog;
class Console;
class FilePanel;
class LinkEngine;
class MainWindow;
class Prompter;
class UndoKeys;
class UnsavedMark;

// Undo and redo, the A/B tunings, the compare dialog and the unsaved mark.
//
// Undo, redo and an A/B switch put their values into the store and send
// them as commits are sent (paced writes; off line the image alone
// changes), then show the whole image again without running a user
// handler. A download, recall or file load clears the history and leaves
// neither tuning active. None of them acts while the editing areas are
// closed (locked, or busy with the box). Each first commits text typed and
// not yet committed.
//
// Changes the box has not received are never dropped without a question:
// the Link button asks first, and a download that read over them asks
// whether to send them; sent, they stay in the history and the mark.
class Workflows : public QObject {
    Q_OBJECT
public:
    // Records what passes `recorder` on its way to the link.
    explicit Workflows(CommitRecorder& recorder);
    ~Workflows() override;

    struct Attachments {
        MainWindow* window = nullptr;
        Console* console = nullptr;
        FilePanel* files = nullptr;
        PresetFolders folders;
        std::function<std::string(int mode)> systemModeName;
        UnsavedAsker ask;
        LinkEngine* engine = nullptr;
        Prompter* prompter = nullptr;
    };
    // Wires buttons, keys, the title mark and the close question, and takes
    // the started console's image as saved.
    void attach(Attachments parts);

    void undo();
    void redo();
    // Puts `writes` into the store and sends those that change it as
    // commits are sent, as one undo step of their own (a fitted equaliser),
    // and shows the whole image. False when the editing areas are closed.
    bool commitAsOneStep(const std::vector<ParameterWrite>& writes);
    // A fit of `equaliser` applied: commits `writes` as commitAsOneStep
    // does and keeps the image they change, for compare to list what
    // changed since and to put it back. The images stay for the session,
    // as the modes' do: each is what the console held at its moment.
    bool applyFit(const std::vector<ParameterWrite>& writes, Bilingual equaliser);
    // The A or B button (AbSlots::A, AbSlots::B).
    void pressSlot(int slot);
    void openCompare();
    // The Link button: links, or unlinks when linked; off line with unsent
    // changes it asks first.
    void pressLink();
    // Whether the console's image may be replaced (a file opened or dropped
    // onto the window): asks to save unsaved settings first, as closing
    // does. False when the user cancelled or the save did not happen.
    bool mayReplaceImage();
    // Whether the console holds changes the box has not received.
    bool unsent() const;
    // The box reported a value: not a user edit.
    void boxReported(Tag tag);
    // The box confirmed storing the settings as the system mode chosen in
    // the mode box.
    void systemModeStored();
    // Values a tool of the console sets rather than a control (the
    // feedback finder): they go into the store and to the box as commits
    // do and are shown; `writes` make one undo step of their own.
    void commitStep(std::span<const ParameterWrite> writes);
    // The same for a value the tool moves and puts back: no undo step.
    void commitPassing(std::span<const ParameterWrite> writes);
    // One step of the workflow clock (every 100 ms).
    void tick();
    // From the link's host: after every tick of the link, when it starts or
    // ends work on the image, and when a transfer has reached the store or
    // the box (before the window shows it).
    void linkTicked();
    void linkBusy(bool busy);
    void transferArrived();

    const EditHistory& history() { return recording_.history(); }
    const AbSlots& tunings() const { return ab_; }
    bool unsaved() const;
    CompareDialog* compareDialog();

private:
    bool editable() const;
    void apply(const std::vector<ParameterWrite>& writes);
    void imageReplaced();
    void committed(Tag storeTag, std::int32_t value);
    void fileSaved(PresetKind kind);
    void fileLoaded(PresetKind kind);
    void showState();
    void showLanguage(Language language);
    bool mayClose();
    bool saveBeforeClosing();
    bool mayDiscardUnsaved();
    // Text typed and not committed is committed, and the action in progress
    // recorded.
    void finishAction();
    // Sends the changes put back over a download, once the console is not
    // waiting for the box's password: a locked box takes no edits.
    void uploadKeptChanges();

    EditRecording recording_;
    AbSlots ab_;
    ModeImages modeImages_;
    ImagesBeforeFits imagesBeforeFits_;
    std::optional<int> recalledMode_;
    Attachments parts_;
    std::unique_ptr<UnsavedMark> mark_;
    std::unique_ptr<UndoKeys> keys_;
    std::unique_ptr<UnsentChanges> unsent_;
    UnsentChanges::Arrival arrival_ = UnsentChanges::Arrival::Replaced;
    bool keptWaiting_ = false;
    CompareDialog* compare_ = nullptr;
    QTimer clock_;
};

} // namespace kdsp
