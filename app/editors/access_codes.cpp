/*
 * Handles the access-code box. A double click on the link label opens it; Enter passes its text to
 * enter, which compares it with three codes. fullHint_ records which hint code came last.
 * showHintAccess applies that choice when the code is entered, and again through sheetBuilt when
 * the hint sheet is built later, so the sheet and the code can arrive in either order.
 */
#include "app/editors/access_codes.h"

#include "app/binding/control_bindings.h"
#include "app/editors/editor_parts.h"
#include "app/window/main_window.h"

namespace kdsp {

namespace {

// Compared exactly, letter case included.
const QString MusicHintCode = QStringLiteral("KESTREL5276");
const QString FullHintCode = QStringLiteral("kestrel3185");
const QString StartVolumeCode = QStringLiteral("472915");

// These are positions in bindings_.viewSelectors: the hidden hint tab and the auxiliary
// start-volume tab.
constexpr std::size_t HintTab = 9;
constexpr std::size_t StartVolumeTab = 12;

} // namespace

AccessCodes::AccessCodes(MainWindow& window, const ControlBindings& bindings,
                         const EditorCues& cues, std::function<void(ToolButton*)> selectTab)
    : window_(window), bindings_(bindings), selectTab_(std::move(selectTab)) {
    connect(&cues, &EditorCues::sheetBuilt, this, [this](int sheet) {
        if (sheet == sheet::Hint)
            showHintAccess();
    });
    connect(window.controls().tabs.linkLabel, &PlainLabel::doubleClicked, this, &AccessCodes::open);
    Edit* edit = window.controls().title.accessEdit;
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] { enter(edit->text()); });
}

void AccessCodes::showEntry(bool shown) {
    window_.controls().title.accessLabel->setVisible(shown);
    window_.controls().title.accessEdit->setVisible(shown);
}

void AccessCodes::open() {
    window_.controls().title.accessEdit->clear();
    showEntry(true);
    // Opening the box hides the hint tab again until a hint code is entered.
    bindings_.viewSelectors[HintTab]->setVisible(false);
}

void AccessCodes::enter(const QString& code) {
    const auto& tabs = bindings_.viewSelectors;
    // A hint code reveals its tab, applies its sub-tab limits, closes the box and selects the tab.
    // The start-volume code leaves the box open and fullHint_ unchanged. Any other text hides only
    // the hint tab.
    if (code == MusicHintCode || code == FullHintCode) {
        fullHint_ = code == FullHintCode;
        tabs[HintTab]->setVisible(true);
        showHintAccess();
        showEntry(false);
        selectTab_(tabs[HintTab]);
    } else if (code == StartVolumeCode) {
        tabs[StartVolumeTab]->setVisible(true);
        selectTab_(tabs[StartVolumeTab]);
    } else {
        tabs[HintTab]->setVisible(false);
    }
}

void AccessCodes::showHintAccess() {
    // Nothing happens before a hint code or before the sheet exists; the sheetBuilt cue calls this
    // again.
    if (!fullHint_ || !window_.controls().built(sheet::Hint))
        return;
    // The first code reaches only the music hint equaliser: neither the
    // microphone sub-tabs nor the system one.
    const bool full = *fullHint_;
    const auto& subTabs = bindings_.hintSelectors;
    // Sub-tab 0 is never touched here. With the full code, tabs 1 and up are shown, but
    // hintModeGroup is not shown again here.
    for (std::size_t i = 1; i < subTabs.size(); ++i)
        subTabs[i]->setVisible(full);
    if (!full)
        window_.controls().pages.hintModeGroup->setVisible(false);
}

} // namespace kdsp
