#pragma once

#include "app/window/main_window.h"

#include <QAbstractButton>
#include <initializer_list>

namespace kdsp::test {

// Chooses the page tabs named, in turn, as a user would: their sheets are
// built then.
inline void ChooseTabs(MainWindow& window, std::initializer_list<const char*> tabs) {
    for (const char* name : tabs)
        window.control<QAbstractButton>(QString::fromLatin1(name))->click();
}

// Chooses every tab a user sees, so that every sheet is built, and comes
// back to the music page; the first output, microphone and auxiliary views
// are the ones chosen last, as at start.
inline void ChooseEveryTab(MainWindow& window) {
    ChooseTabs(window,
               {"viewSelectorSub", "viewSelectorCenter", "viewSelectorSurround", "viewSelectorMain",
                "viewSelectorMic2", "viewSelectorMic1", "viewSelectorEffect", "viewSelectorRecord",
                "viewSelectorDynamicEq", "viewSelectorAux", "viewSelectorMusic"});
}

// A window without a console has no tabs that work: its sheets are built
// as a first choice of their tabs would build them.
inline void BuildEverySheet(MainWindow& window) {
    for (int index = 0; index < sheet::Count; ++index)
        window.buildSheet(index);
}

} // namespace kdsp::test
