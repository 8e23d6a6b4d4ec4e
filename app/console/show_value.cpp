/*
 * Shows parameter values in the console's controls and redraws the console from the model's view
 * values. showValue rounds a value, limits it if it came from the store or steps it if the user
 * changed it, and writes the caption. It then moves the track bar bound to the same tag and writes
 * the value to the view values and the store. It commits the value only when it did not come from
 * the store. refreshView reloads the view values and passes every slot of the chosen page through
 * refreshSlot, which dispatches on the control's type. It then restores the link, pass,
 * auto/manual, output-mode and system-page states, with the loading and sendingSuppressed flags
 * raised for the whole pass.
 */
#include "app/console/console.h"
#include "app/console/control_looks.h"
#include "app/qt_text.h"
#include "app/window/main_window.h"
#include "model/value_scales.h"
#include "presets/mode_texts.h"

#include <QScopedValueRollback>
#include <array>
#include <climits>
#include <cmath>

namespace kdsp {

namespace {

// Halves to even, saturating.
int toIndex(double value) {
    // NaN gives 0, and values at or beyond the int range are clamped before the cast, because
    // converting an out-of-range double to int is undefined; for example 1e12 gives INT_MAX and
    // 2.5 gives 2.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(std::nearbyint(value));
}

// The kind's number, as the cases below test it; kinds without one count
// as none.
int kindOf(const Control* control) {
    const int kind = static_cast<int>(control->valueKind());
    return kind < static_cast<int>(ValueKind::DeqTrigger) ? kind : 0;
}

} // namespace

// Only edits, status panes and combo boxes get past the checks below; a combo box must have a
// kind, while an edit of kind 0 still runs through to the writes at the end.
void Console::showValue(Control* c, int action, bool fromStore, double value) {
    if (c == nullptr)
        return;
    const ControlKind classKind = c->kind();
    int kind = 0;
    if (classKind == ControlKind::Edit || classKind == ControlKind::StatusPane) {
        kind = kindOf(c);
    } else if (classKind == ControlKind::ComboBox) {
        if (kindOf(c) == 0)
            return;
        kind = kindOf(c);
    } else {
        return;
    }
    // Status panes only show kinds 6 and above; a lower kind returns before anything is written.
    if (classKind == ControlKind::StatusPane && kind < 6)
        return;

    ViewValues& view = model_.viewValues();
    // Every lookup below (view value, context, bound control, track bar, store) uses this resolved
    // tag rather than the control's own tag.
    const Tag tag = model_.resolveQSlot(c->tag());
    const ValueContext context = ValueContextFor(tag, view, model_.selection().CurrentViewPage);
    // The double is rounded once here, for example 3.7 to 4; every case below works on this int.
    int i = toIndex(value);

    switch (kind) {
    case 1:
        // Only the top is capped, so kind 1 shows at most item 3; the index is applied only when
        // the control really is a combo box.
        i = std::min(i, 3);
        if (auto* box = dynamic_cast<ComboBox*>(c))
            box->setItemIndex(i);
        break;
    case 2:
    case 3:
    case 5:
        if (fromStore) {
            // What the box holds is shown as it is, short of the scale's end;
            // the narrower ranges of a view are for editing only.
            i = std::min(i, LimitValue(kind, INT_MAX, {}));
        } else {
            // A user's value is moved by the action within the ranges of the current view page.
            i = StepValue(kind, i, action, context);
        }
        c->setCaption(QtText(FormatValue(kind, i)));
        break;
    case 4:
        if (fromStore) {
            // For kind 4 the passed value is ignored: the view's own value is shown instead, and
            // an over-range one is written back capped, so the view and the caption agree.
            i = view.value(tag);
            if (i > QCount - 1) {
                i = QCount - 1;
                view.setValue(tag, i);
            }
        } else {
            i = StepValue(kind, i, action, context);
        }
        c->setCaption(QtText(FormatValue(kind, i)));
        break;
    case 27:
    case 28:
        // A stored value is limited to the view's range and written back to both the view values
        // and the store; the later write for kinds 0 to 4 does not cover these kinds.
        i = fromStore ? LimitValue(kind, i, context) : StepValue(kind, i, action, context);
        c->setCaption(QtText(FormatValue(kind, i)));
        if (fromStore) {
            view.setValue(tag, i);
            model_.store().setValue(tag, i);
        }
        break;
    default:
        // Kinds 6 to 26 are read-outs: they are limited and shown but never stepped, so the action
        // has no effect on them.
        if (kind >= 6 && kind <= 26) {
            i = LimitValue(kind, i, context);
            c->setCaption(QtText(FormatValue(kind, i)));
        }
        break;
    }
    if (kind >= 2 && kind <= 5) {
        // Only the user chooses the edit the wheel and the arrows act on.
        if (kind == 2 && !fromStore) {
            // The active edit is the one bound to the resolved tag, which is not always the
            // control passed in.
            if (auto* edit = dynamic_cast<Edit*>(bindings_.control(tag)))
                activeEdit_ = edit;
        }
        // The band is highlighted only when the tag's sheet is 7 or below.
        if (const int sheet = SheetOfPage(tag); sheet <= 7)
            highlightBand(c, sheet);
    }

    // The bar is the control bound to the tag, or else the tag's first companion; with neither, no
    // bar moves.
    TrackBar* bar = dynamic_cast<TrackBar*>(bindings_.control(tag));
    if (bar == nullptr)
        bar = dynamic_cast<TrackBar*>(bindings_.companion(tag, 0));
    if (bar != nullptr) {
        // The guard is set only for the duration of setPosition, so only changes raised inside
        // that call see it set.
        flags_.trackBarGuard = true;
        bar->setPosition(i);
        flags_.trackBarGuard = false;
    }

    // Kinds 0 to 4 go to the view at the view tag and to the store at the store address that tag
    // resolves to; other kinds are not written here.
    if (kind >= 0 && kind <= 4) {
        view.setValue(tag, i);
        model_.store().setValue(model_.resolveStoreTag(tag), i);
    }
    // Only a user's value is committed; a value read from the store is not sent back.
    if (!fromStore)
        model_.commitValue(tag, i);
    // The last edit is not replaced during a bulk refresh, so a refresh leaves the edit the user
    // last made in place.
    if (kind >= 0 && kind <= 7 && !flags_.loading)
        lastEdit_ = {tag, i};
}

// Shows the view value of one slot in whatever control is bound to it; with no bound control every
// cast fails and nothing happens.
void Console::refreshSlot(int page, int slot) {
    const Tag tag = makeTag(page, slot);
    Control* k = bindings_.control(tag);
    const int v = model_.viewValues().value(tag);
    if (auto* bar = dynamic_cast<TrackBar*>(k)) {
        bar->setPosition(v);
    } else if (auto* button = dynamic_cast<BitmapButton*>(k)) {
        // The pass button is set by refreshView from the page shown, so it is left alone here.
        if (button == window_.controls().graph.eqPass)
            return;
        // Set to the opposite, so its own handler toggles it into place.
        button->setState(v == 0 ? 1 : 0);
        if (button->isPhaseButton())
            phaseClicked(button);
        else
            muteClicked(button);
    } else if (auto* box = dynamic_cast<ComboBox*>(k)) {
        // A type box whose first companion is a label or a button also runs typeChanged, as if the
        // user had picked the item.
        box->setItemIndex(v);
        Control* first = bindings_.companion(tag, 0);
        if (dynamic_cast<StyledLabel*>(first) != nullptr ||
            dynamic_cast<BitmapButton*>(first) != nullptr)
            typeChanged(box);
    } else if (auto* edit = dynamic_cast<Edit*>(k)) {
        // Edits go through showValue as stored values, so they are limited but never stepped or
        // committed.
        if (edit != placeholderEdit_)
            showValue(edit, ActionSet, true, v);
    }
}

// The loading flag drops before the redraw is requested, and sending is allowed again only after
// it.
void Console::refreshView(int page) {
    flags_.loading = true;
    flags_.sendingSuppressed = true;
    model_.loadViewValues();
    adjustBindings();
    ViewSelection& selection = model_.selection();
    const ParameterStore& store = model_.store();
    const ViewValues& view = model_.viewValues();
    const int mode = store.value(PageMusic, 86);
    // Only 0 and 1 are kept, because the offset indexes the output-mode buttons below; a stored 2
    // gives 0.
    selection.OutputModeOffset = mode == 0 || mode == 1 ? mode : 0;

    for (int g : ViewPages) {
        // ResetAllPages refreshes every view page, and any other value refreshes just that page.
        if (page != ResetAllPages && g != page)
            continue;
        for (int s = 0; s < SlotCount[static_cast<std::size_t>(g)]; ++s)
            refreshSlot(g, s);
    }

    // The input label names the selected source's volume.
    auto* source = window_.controls().pages.inputBox;
    // An unselected box reports -1, so the stored source is used instead; either way the index is
    // clamped into the source list.
    const int sourceIndex =
        std::clamp(source->itemIndex() >= 0 ? source->itemIndex() : view.value(PageMusic, 88), 0,
                   static_cast<int>(InputSources().size()) - 1);
    const InputSourceText& sourceText = InputSources()[static_cast<std::size_t>(sourceIndex)];
    setBilingual(window_.controls().pages.inputLabel, sourceText.chineseVolumeLabel,
                 sourceText.englishVolumeLabel);

    // The right channel's delay and mute are not on view page 8.
    const int output = selection.CurrentOutputPage;
    const int rightPage = RightChannelPage(output);
    // Pages with no separate right channel give 0 or less and are skipped.
    if (rightPage > 0) {
        window_.controls().pages.rightDelayBar->setPosition(view.value(rightPage, 10));
        auto* mute = window_.controls().pages.rightMute;
        // As in refreshSlot, the mute is set to the opposite so that muteClicked toggles it into
        // place.
        mute->setState(view.value(rightPage, 11) == 0 ? 1 : 0);
        muteClicked(mute);
    }

    // A left or right choice survives; only a stored link is taken over.
    const auto linkState = [&view](int current, Tag flag) {
        // A stored link always wins; without it a link of 1 falls back to 0 and a left or right
        // choice of 0 or 2 is kept. For example, current 2 with flag 0 stays 2, and current 1 with
        // flag 0 becomes 0.
        return view.value(flag) == 1 ? 1 : current == 1 ? 0 : current;
    };
    selection.MusicLinkState = linkState(selection.MusicLinkState, makeTag(0, 8));
    selection.MicLinkState = linkState(selection.MicLinkState, makeTag(3, 13));
    selection.MainLinkState = linkState(selection.MainLinkState, makeTag(0, 89));
    selection.SurroundLinkState = linkState(selection.SurroundLinkState, makeTag(0, 90));
    manual_ = view.value(PageMusic, 85) != 0;

    const auto showLink = [this](int state) {
        // The state is clamped to 0 to 2 so that it always names one of the three link buttons.
        selectLinkButton(bindings_.linkButtons[static_cast<std::size_t>(std::clamp(state, 0, 2))]);
    };
    if (selection.CurrentViewPage == 0)
        showLink(selection.MusicLinkState);
    else if (selection.CurrentViewPage == 3)
        showLink(selection.MicLinkState);
    else if (currentViewType_ == 5)
        showLink(selection.MainLinkState);
    else if (currentViewType_ == 6)
        showLink(selection.SurroundLinkState);

    // The equaliser-pass button stands for the pass slot of the page shown;
    // the dynamic equaliser and the auxiliary page have none.
    const int p = selection.CurrentView / 256;
    auto* pass = window_.controls().graph.eqPass;
    // The pass slot is the one just before the page's first band slot.
    pass->setTag(makeTag(p, FirstBandSlot[static_cast<std::size_t>(p)] - 1));
    if (p == PageDeq || p == PageAux)
        pass->setState(1);
    else
        pass->setState(view.value(pass->tag()) == 0 ? 1 : 0);
    const int passed = ToggleTwoState(pass);
    eqPassState_[static_cast<std::size_t>(p)] = passed;
    window_.controls().graph.passLabel->setVisible(passed != 0);

    autoManualClicked(manual_ ? window_.controls().graph.manualMode
                              : window_.controls().graph.autoMode);
    selectOutputMode(
        bindings_.outputModeButtons[static_cast<std::size_t>(selection.OutputModeOffset)]);

    refreshSystemPage();

    // Cleared before the redraw, so an edit made from here on is recorded again.
    flags_.loading = false;
    emit redrawRequested();
    flags_.sendingSuppressed = false;
}

// Shows the system switches, mode boxes and input-source list from the store and the view values.
void Console::refreshSystemPage() {
    const ParameterStore& store = model_.store();
    const ViewValues& view = model_.viewValues();
    window_.controls().pages.hintLoadGroup->setVisible(HintRecallGroupVisible(store));
    const WindowControls::Settings& settings = window_.controls().settings;
    // Each switch pair is driven by clicking its member 0 when the setting is zero, or member 1
    // otherwise.
    switchPairClicked(settings.lrIndependent[store.value(PageSystem, 3) == 0 ? 0 : 1]);
    switchPairClicked(settings.keyLock[store.value(PageSystem, 4) == 0 ? 0 : 1]);
    switchPairClicked(settings.volumePerMode[view.value(PageVolume, 9) == 0 ? 0 : 1]);
    fillModeBoxes();

    // The source list follows the box's highest source and the language.
    auto* source = window_.controls().pages.inputBox;
    // The clamped store value is the highest source offered; a value of 3 gives four items.
    const int last =
        std::clamp(store.value(PageSystem, 20), 0, static_cast<int>(InputSources().size()) - 1);
    source->clear();
    for (int i = 0; i <= last; ++i) {
        const InputSourceText& text = InputSources()[static_cast<std::size_t>(i)];
        source->addItem(
            QtText(language_ == Language::Chinese ? text.chineseName : text.englishName));
    }
    // The selection comes from the view value, so it is set only after the list has been refilled.
    source->setItemIndex(view.value(PageMusic, 88));
}

// Refills one mode box with the ModesPerList names of a list and selects the mapped entry. It then
// runs modeBoxChanged as if the user had made that choice.
void Console::fillModeBox(ComboBox* box, int list, int selected) {
    std::array<std::string, ModesPerList> names;
    for (int i = 0; i < ModesPerList; ++i)
        names[static_cast<std::size_t>(i)] = modeName_(list, i);
    box->clear();
    for (const std::string& item : ModeItems(names))
        box->addItem(QString::fromStdString(item));
    box->setItemIndex(ModeBoxSelection(selected));
    modeBoxChanged(box);
}

void Console::fillModeBoxes() {
    const ParameterStore& store = model_.store();
    const auto& modes = window_.controls().settings.modes;
    // The hint list feeds both the second and the third box, each with the same current mode.
    fillModeBox(modes[0].box, 0, CurrentMode(store, ModeList::System));
    fillModeBox(modes[1].box, 1, CurrentMode(store, ModeList::Hint));
    fillModeBox(modes[2].box, 1, CurrentMode(store, ModeList::Hint));
    window_.controls().settings.modes[0].store->setEnabled(true);
    showFactoryModeButtons();
}

// Rebuilds the boxes of one list after a mode is stored, keeping the same entry selected.
void Console::rebuildModeList(int list) {
    // The mode just stored stays chosen, under its new name.
    const auto& modes = window_.controls().settings.modes;
    if (list == 0) {
        fillModeBox(modes[0].box, 0, modes[0].box->itemIndex());
        return;
    }
    // Read before refilling, because fillModeBox clears the box; boxes 1 and 2 both take this
    // index.
    const int selected = modes[1].box->itemIndex();
    fillModeBox(modes[1].box, 1, selected);
    fillModeBox(modes[2].box, 1, selected);
}

void Console::showFactoryModeButtons() {
    // UserModeButtons decides how many factory buttons are set, so bindings_.factoryModeButtons
    // must have at least that many.
    const auto buttons = UserModeButtons(model_.store().value(PageSystem, 2));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        BitmapButton* button = bindings_.factoryModeButtons[i];
        button->setCaption(QString::fromStdString(buttons[i].caption));
        // Pressed maps to Down and Disabled to Dim; any other look shows as Up.
        button->setLook(buttons[i].look == ButtonLook::Pressed    ? BitmapButton::Look::Down
                        : buttons[i].look == ButtonLook::Disabled ? BitmapButton::Look::Dim
                                                                  : BitmapButton::Look::Up);
    }
}

// Writes a stored value into every bound view slot whose store address is storeTag, since several
// view slots may share one address. Each slot is then refreshed without sending, and both flags
// are restored on return.
void Console::showStoredValue(Tag storeTag, int value) {
    const QScopedValueRollback quiet(flags_.sendingSuppressed, true);
    const QScopedValueRollback loading(flags_.loading, true);
    for (int page : ViewPages) {
        for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)]; ++slot) {
            const Tag viewTag = makeTag(page, slot);
            if (bindings_.control(viewTag) == nullptr ||
                ResolveStoreTag(viewTag, model_.selection(), model_.store()) != storeTag)
                continue;
            model_.viewValues().setValue(viewTag, value);
            refreshSlot(page, slot);
        }
    }
}

// All pages are refreshed first. The view is then chosen again for the current type and its page
// refreshed, so the controls follow the page the downloaded values select.
void Console::refreshAfterDownload() {
    refreshView(ResetAllPages);
    model_.selection().CurrentView = selectView(currentViewType_);
    refreshView(model_.selection().CurrentView / 256);
    emit downloadShown();
}

} // namespace kdsp
