/*
 * Keeps a baseline copy of the store and compares it with the live store to show or hide a " *"
 * mark on the window title and the title caption. It also decides whether closing may go on. The
 * plain title and caption are copied once at construction, and update() rebuilds both from those
 * copies.
 */
#include "app/workflows/unsaved_mark.h"

#include "app/controls/labels.h"
#include "app/window/main_window.h"
#include "model/image_diff.h"

namespace kdsp {

namespace {

const QString Mark = QStringLiteral(" *");

} // namespace

UnsavedMark::UnsavedMark(MainWindow& window, const PageTable& store)
    : window_(window), store_(store), baseline_(store), title_(window.windowTitle()) {
    caption_ = window.controls().title.caption->text();
}

void UnsavedMark::setBaseline(int firstPage, int lastPage) {
    // Pages are inclusive and only they are copied, so a file holding part of the image leaves the
    // rest of the baseline as it was.
    for (int page = firstPage; page <= lastPage; ++page) {
        for (int slot = 0; slot < SlotsPerPage; ++slot)
            baseline_.setValue(page, slot, store_.value(page, slot));
    }
    update();
}

void UnsavedMark::setBaseline(const PageTable& image) {
    baseline_ = image;
    update();
}

void UnsavedMark::update() {
    // Only differences in the Settings scope set the mark.
    unsaved_ = !DifferingWrites(baseline_, store_, ImageScope::Settings).empty();
    window_.setWindowTitle(unsaved_ ? title_ + Mark : title_);
    window_.controls().title.caption->setText(unsaved_ ? caption_ + Mark : caption_);
}

bool UnsavedMark::mayClose(Language language, const UnsavedAsker& ask,
                           const std::function<bool()>& save) {
    update();
    if (!unsaved_)
        return true;
    switch (ask(UnsavedQuestionIn(language))) {
    case UnsavedAnswer::Save:
        // Save lets the close go on only when `save` reports that the image reached a file.
        return save();
    case UnsavedAnswer::Discard:
        return true;
    case UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

} // namespace kdsp
