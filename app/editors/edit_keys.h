#pragma once

#include <QObject>
#include <QSet>

namespace kdsp {

class ControlBindings;
class Edit;
class EditInput;
class EditorCues;
struct EditFocus;

// The keyboard side of the console's numeric edits (band edits, the music
// input gain, the auxiliary limits): printable text, Backspace and Enter
// are typed; Left/Right step a band's frequency and Up/Down its gain,
// whichever of the two has the focus; leaving an edit commits what was
// typed, or puts the last good text back when the edit was emptied, and so
// does a change of what the shared panel stands for, and any action that
// acts on the image (undo, A/B, compare, closing). Also a click on a
// band's number chooses the band's frequency edit.
class EditKeys : public QObject {
    Q_OBJECT
public:
    // `focus` is the edit the keys act on, `edits` turns its text into a
    // value; `cues` say when typed text is to be committed.
    EditKeys(const ControlBindings& bindings, EditFocus& focus, EditInput& edits,
             const EditorCues& cues);

    // Set by a key that types or deletes in an edit, cleared by leaving it:
    // only typing makes leaving an edit send. The arrows send their step
    // themselves.
    bool typed() const { return typedEdit_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The edits and band numbers of the sheets built so far, each once.
    void takeControls();
    bool keyPressed(Edit* edit, int key, const QString& text);
    // The arrow keys; true when the key was used.
    bool keyDown(Edit* edit, int key);
    void chooseNeighbour(Edit* edit, int offset);
    void markTyped(Edit* edit);
    // Leaving an edit (or Enter): commits what was typed, or puts the last
    // good text back into an emptied edit.
    void left();

    const ControlBindings& bindings_;
    EditFocus& focus_;
    EditInput& input_;
    QSet<QObject*> edits_;
    QSet<QObject*> numbers_;
    // The edit typed into since it was last left, and its text before.
    Edit* typedEdit_ = nullptr;
    QString typedGood_;
};

} // namespace kdsp
