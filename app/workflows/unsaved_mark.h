#pragma once

#include "app/workflows/unsaved_question.h"
#include "model/parameter_store.h"

#include <QString>
#include <functional>

namespace kdsp {

class MainWindow;

// Whether the console's image differs from the last download, recall, save
// or load, shown as a mark after the window's title and title caption; and
// the question closing asks while it does.
class UnsavedMark {
public:
    UnsavedMark(MainWindow& window, const PageTable& store);

    // The image as it is now on pages firstPage..lastPage is the saved one
    // (a hint-equaliser file holds only the hint pages).
    void setBaseline(int firstPage = 0, int lastPage = PageCount - 1);
    // `image` is the saved one (the box's, with the console's changes on it).
    void setBaseline(const PageTable& image);
    // Compares again and shows the mark.
    void update();
    bool unsaved() const { return unsaved_; }

    // What to do when the window is about to close, or its image to be
    // replaced: true lets it go on.
    // Asks only while unsaved; Save runs `save`, which answers whether the
    // image reached a file.
    bool mayClose(Language language, const UnsavedAsker& ask, const std::function<bool()>& save);

private:
    MainWindow& window_;
    const PageTable& store_;
    PageTable baseline_;
    QString title_;
    QString caption_;
    bool unsaved_ = false;
};

} // namespace kdsp
