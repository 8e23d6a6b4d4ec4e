/*
 * Brings raw values into the form a control shows and keeps the window in step with them.
 * shownKind picks the value kind; present resolves the view tag, limits or steps the value, writes
 * the caption, moves the bar and may store the value unsent. It then records the last edit, which
 * wakes the graph. show and showEdit both go through present; the origin decides the range rules
 * and whether anything is stored. Band edits also update the chosen band per sheet, the edit
 * shading in the shared EditFocus and the strip's scroll position.
 */
#include "app/binding/value_presenter.h"

#include "app/qt_text.h"
#include "model/address_resolution.h"
#include "model/value_scales.h"

#include <QSignalBlocker>
#include <climits>
#include <cmath>
#include <optional>

namespace kdsp {

namespace {

// Halves to even, saturating.
int toIndex(double value) {
    // For example, 2.5 gives 2, 3.5 gives 4, 1e12 gives INT_MAX and NaN gives 0.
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
    // Kind 0 reaches shownValue's default case, which returns the value without writing a caption.
    return kind < static_cast<int>(ValueKind::DeqTrigger) ? kind : 0;
}

} // namespace

ValuePresenter::ValuePresenter(ParameterModel& model, const ControlBindings& bindings,
                               EditFocus& focus)
    : model_(model), bindings_(bindings), focus_(focus) {}

// The value kind `c` shows, if any: bound edits by their kind, choice boxes
// only when they carry one; of the controls bound to no slot, read-out
// panes from kind 6 and other edits by their kind.
std::optional<int> ValuePresenter::shownKind(const Control* c) const {
    const int kind = kindOf(c);
    // A bound control is judged only by its binding's kind; only unbound controls reach the
    // control-kind checks below.
    if (const ControlBinding* bound = bindings_.registry().of(c)) {
        switch (bound->kind()) {
        case BindingKind::Edit:
            return kind;
        case BindingKind::Choice:
            return kind == 0 ? std::nullopt : std::optional<int>(kind);
        case BindingKind::Bar:
        case BindingKind::TwoState:
        case BindingKind::TypeLetters:
        case BindingKind::Triggers:
            return std::nullopt;
        }
    }
    if (c->kind() == ControlKind::StatusPane)
        return kind >= 6 ? std::optional<int>(kind) : std::nullopt;
    return c->kind() == ControlKind::Edit ? std::optional<int>(kind) : std::nullopt;
}

void ValuePresenter::show(Control* c, EditAction action, ValueOrigin origin, double value) {
    present(c, action, origin == ValueOrigin::Store ? Origin::Store : Origin::Canonical, value);
}

std::optional<TagValue> ValuePresenter::showEdit(Control* c, EditAction action, double value) {
    return present(c, action, Origin::Edit, value);
}

std::optional<TagValue> ValuePresenter::present(Control* c, EditAction action, Origin origin,
                                                double value) {
    if (c == nullptr)
        return std::nullopt;
    const std::optional<int> shown = shownKind(c);
    if (!shown)
        return std::nullopt;
    const int kind = *shown;
    const bool fromStore = origin == Origin::Store;
    // The control's tag goes through resolveQSlot; the bar, the stored value and the returned pair
    // all use the result.
    const Tag tag = model_.resolveQSlot(c->tag());
    const int i = shownValue(c, kind, action, fromStore, toIndex(value), tag);
    if (kind >= 2 && kind <= 5) {
        // Only the user chooses the edit the wheel and the arrows act on.
        if (kind == 2 && !fromStore) {
            if (Edit* edit = bindings_.edit(tag))
                focus_.active = edit;
        }
        // Only sheets 7 and below get the band highlight.
        if (const int sheet = SheetOfPage(tag); sheet <= 7)
            highlightBand(c, sheet);
    }
    moveBar(tag, i);
    // The user's value is written once, by its commit.
    if (origin == Origin::Canonical || (origin == Origin::Store && kind <= 4))
        storeUnsent(tag, i);
    // Values shown while sending is suppressed, or of kinds above 7, leave the last edit as it
    // was.
    if (kind <= 7 && !model_.sendingSuppressed())
        setLastEdit({tag, i});
    return TagValue{tag, i};
}

void ValuePresenter::setLastEdit(TagValue edit) {
    lastEdit_ = edit;
    // wake_ stays empty until onLastEdit is called; until then only lastEdit_ changes.
    if (wake_)
        wake_();
}

int ValuePresenter::shownValue(Control* c, int kind, EditAction action, bool fromStore, int i,
                               Tag tag) {
    ViewValues& view = model_.viewValues();
    const ValueContext context = ValueContextFor(tag, view, model_.selection().CurrentViewPage);
    switch (kind) {
    case 1:
        // For example, 9 becomes 3. The box is set here and the function returns before any
        // caption is written.
        i = std::min(i, 3);
        if (ControlBinding* bound = bindings_.registry().of(c)) {
            if (auto* choice = bound->as<ChoiceBinding>())
                choice->box().setItemIndex(i);
        }
        return i;
    case 2:
    case 3:
    case 5:
        // What the box holds is shown as it is, short of the scale's end;
        // the narrower ranges of a view are for editing only.
        i = fromStore ? std::min(i, LimitValue(kind, INT_MAX, {}))
                      : StepValue(kind, i, action, context);
        break;
    case 4:
        if (fromStore) {
            // A stored kind-4 value is read from the view slot, not taken from the argument; a
            // value above QCount - 1 is cut to QCount - 1 and written back.
            i = view.value(tag);
            if (i > QCount - 1) {
                i = QCount - 1;
                view.setValue(tag, i);
            }
        } else {
            i = StepValue(kind, i, action, context);
        }
        break;
    case 27:
    case 28:
        i = fromStore ? LimitValue(kind, i, context) : StepValue(kind, i, action, context);
        if (fromStore) {
            view.setValue(tag, i);
            model_.store().setValue(tag, i);
        }
        break;
    default:
        // Kinds outside 6 through 26 come back unchanged and with no caption.
        if (kind < 6 || kind > 26)
            return i;
        i = LimitValue(kind, i, context);
        break;
    }
    c->setCaption(QtText(FormatValue(kind, i)));
    return i;
}

void ValuePresenter::storeUnsent(Tag viewTag, int value) {
    model_.viewValues().setValue(viewTag, value);
    // The view slot is keyed by the view tag; the store is keyed by the store tag the model
    // resolves from it.
    model_.store().setValue(model_.resolveStoreTag(viewTag), value);
}

void ValuePresenter::moveBar(Tag tag, int position) {
    TrackBar* bar = bindings_.bar(tag);
    if (bar == nullptr)
        return;
    const QSignalBlocker quiet(bar);
    bar->setPosition(position);
}

void ValuePresenter::highlightBand(Control* c, int sheet) {
    // Only edits get a band highlight, and none while sending is suppressed.
    if (model_.sendingSuppressed() || c->kind() != ControlKind::Edit)
        return;
    const int band = BandOfTag(c->tag()).point;
    selectedBand_[static_cast<std::size_t>(sheet)] = band;
    // The labels and shades change only when the chosen edit differs from the one shaded last; the
    // strip scrolls every time.
    if (focus_.active != focus_.previous)
        shadeChosenEdit(sheet, band);
    scrollBandIntoView(band);
}

void ValuePresenter::shadeChosenEdit(int sheet, int band) {
    // Sheet 2 uses the reverb's own label row while the reverb page is the effect shown.
    const bool reverb = sheet == 2 && model_.selection().CurrentEffectPage == PageReverb;
    const std::vector<StyledLabel*>& labels =
        reverb ? bindings_.reverbNumberLabels
               : bindings_.numberLabels[static_cast<std::size_t>(sheet)];
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->setOpaque(static_cast<int>(i) == band);
    // Only primary edits are shaded; read-out edits keep their look.
    if (focus_.active != nullptr && bindings_.isPrimary(focus_.active))
        focus_.active->setShade(Edit::Shade::Active);
    if (focus_.previous != nullptr && bindings_.isPrimary(focus_.previous))
        focus_.previous->setShade(Edit::Shade::Previous);
    // Recording the edit just shaded makes the next call to highlightBand skip shading until a
    // different edit is chosen.
    focus_.previous = focus_.active;
}

void ValuePresenter::scrollBandIntoView(int band) {
    // Keep the chosen band inside the strip's window: the bands it shows
    // whole at its present size.
    const WindowControls::Pages& pages = controls().pages;
    // Page 2 has no strip, and the check below keeps its null entry from being used.
    const WindowControls::PannedStrip* strips[] = {&pages.musicStrip, &pages.micStrip, nullptr,
                                                   &pages.outputStrip};
    const int shown = pages.area->currentIndex();
    if (shown != 0 && shown != 1 && shown != 3)
        return;
    const auto& strip = *strips[shown];
    ScrollBar* pan = strip.pan;
    // For example, a 500-pixel viewport with 60-pixel bands shows 8 bands. With the pan at 0, band
    // 10 moves it to 3, showing bands 3 to 10; band 1 with the pan at 3 moves it to 1.
    const int window = std::max(1, strip.box->viewport()->width() / strip.bandWidth);
    int position = pan->value();
    if (band >= position + window)
        position = band - window + 1;
    else if (band < position)
        position = band;
    pan->setValue(position);
}

} // namespace kdsp
