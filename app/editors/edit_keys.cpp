#include "app/editors/edit_keys.h"

#include "app/binding/control_bindings.h"
#include "app/binding/edit_focus.h"
#include "app/editors/edit_input.h"
#include "app/editors/editor_parts.h"
#include "model/value_scales.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <utility>

namespace kdsp {

namespace {

// A number with its unit and a "k" for thousands, or a list item: the
// value parser judges the whole text when it is committed.
bool typeable(QChar c) {
    return c.isPrint() || c == QLatin1Char('\b') || c == QLatin1Char('\r');
}

} // namespace

EditKeys::EditKeys(const ControlBindings& bindings, EditFocus& focus, EditInput& edits,
                   const EditorCues& cues)
    : bindings_(bindings), focus_(focus), input_(edits) {
    takeControls();
    // A sheet built later brings edits and numbers of its own.
    connect(&cues, &EditorCues::sheetBuilt, this, &EditKeys::takeControls);
    connect(&cues, &EditorCues::viewChanging, this, &EditKeys::left);
    connect(&cues, &EditorCues::typingEnds, this, &EditKeys::left);
}

void EditKeys::takeControls() {
    const auto take = [this](Edit* edit) {
        if (edit == nullptr || edits_.contains(edit))
            return;
        edits_.insert(edit);
        edit->installEventFilter(this);
    };
    for (int page = 0; page < PageCount; ++page) {
        for (int slot = 0; slot < SlotsPerPage; ++slot)
            take(bindings_.edit(makeTag(page, slot)));
    }
    // Both tabs' gain edits of the auxiliary page, whichever is bound now.
    for (const auto& tab : bindings_.controls().pages.auxGainEdits) {
        for (Edit* edit : tab)
            take(edit);
    }

    // The number above a band: its caption counts bands from the slot its
    // tag and first frequency slot give, and a click chooses the frequency edit there.
    std::vector<StyledLabel*> numbers = bindings_.reverbNumberLabels;
    for (const std::vector<StyledLabel*>& row : bindings_.numberLabels)
        numbers.insert(numbers.end(), row.begin(), row.end());
    for (StyledLabel* number : numbers) {
        if (number == nullptr || numbers_.contains(number))
            continue;
        numbers_.insert(number);
        connect(number, &StyledLabel::clicked, this, [this, number] {
            const Tag tag = makeTag(number->tag(), (number->caption().toInt() - 1) * SlotsPerBand +
                                                       number->firstFrequencySlot());
            Edit* edit = bindings_.edit(tag);
            if (edit != nullptr && edit->isEnabled())
                input_.clicked(edit);
        });
    }
}

bool EditKeys::eventFilter(QObject* watched, QEvent* event) {
    if (!edits_.contains(watched))
        return false;
    auto* edit = static_cast<Edit*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Shift+Tab only pass through: tabbing sends nothing.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        // The key itself first, then the character it types.
        if (keyDown(edit, key->key()))
            return true;
        return keyPressed(edit, key->key(), key->text());
    }
    case QEvent::FocusOut: {
        // Another window coming up (a message, a menu) is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            left();
        return false;
    }
    default:
        return false;
    }
}

bool EditKeys::keyDown(Edit* edit, int key) {
    if (key == Qt::Key_Delete)
        markTyped(edit);
    const bool up = key == Qt::Key_Up || key == Qt::Key_Right;
    const bool down = key == Qt::Key_Down || key == Qt::Key_Left;
    // After a bar was moved no edit is chosen, and the arrows keep to the
    // edit's own cursor.
    if ((!up && !down) || focus_.active == nullptr)
        return false;
    // An arrow commits its step at once. Text typed before it is committed
    // first, so that it is neither lost when the focus moves on nor sent
    // again when the edit is left.
    if (typedEdit_ != nullptr)
        left();
    // Left/Right belong to the band's frequency, Up/Down to its gain.
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    if (vertical && edit->valueKind() == ValueKind::Frequency)
        chooseNeighbour(edit, +1);
    else if (!vertical && edit->valueKind() == ValueKind::Gain)
        chooseNeighbour(edit, -1);
    input_.applyTypedText(up ? EditAction::StepUp : EditAction::StepDown, TypedText::Commit);
    return true;
}

void EditKeys::chooseNeighbour(Edit* edit, int offset) {
    if (Edit* neighbour = bindings_.edit(edit->tag() + offset))
        input_.clicked(neighbour);
}

bool EditKeys::keyPressed(Edit* edit, int key, const QString& text) {
    // Keys that type nothing (Delete, Home, End) edit the text as usual.
    if (text.isEmpty() || key == Qt::Key_Delete)
        return false;
    if (focus_.active != edit) {
        focus_.lastGoodText = edit->text();
        input_.setActive(edit);
    }
    markTyped(edit);
    for (QChar c : text) {
        if (!typeable(c))
            return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        left();
        return true;
    }
    return false;
}

void EditKeys::markTyped(Edit* edit) {
    if (typedEdit_ == edit)
        return;
    typedEdit_ = edit;
    typedGood_ = edit == focus_.active ? focus_.lastGoodText : edit->text();
}

void EditKeys::left() {
    Edit* active = focus_.active;
    Edit* typed = std::exchange(typedEdit_, nullptr);
    if (typed != nullptr && typed != active) {
        // A spin button chose another edit before this one lost the focus:
        // what was typed here is still this edit's to commit.
        const QString activeGood = focus_.lastGoodText;
        input_.setActive(typed);
        focus_.lastGoodText = typedGood_;
        input_.applyTypedText(EditAction::Set, TypedText::Commit);
        input_.setActive(active);
        focus_.lastGoodText = activeGood;
        return;
    }
    if (active == nullptr)
        return;
    if (active->text().isEmpty())
        active->setText(focus_.lastGoodText);
    else if (typed != nullptr)
        input_.applyTypedText(EditAction::Set, TypedText::Commit);
}

} // namespace kdsp
