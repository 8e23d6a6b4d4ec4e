#pragma once

#include "app/binding/control_bindings.h"
#include "app/binding/edit_focus.h"
#include "model/edit_action.h"
#include "model/parameter_model.h"

#include <array>
#include <functional>
#include <optional>

namespace kdsp {

// A (view tag, value) pair; the last edit is what the graph repaints next.
struct TagValue {
    Tag tag = -1;
    int value = 0;
    friend bool operator==(const TagValue&, const TagValue&) = default;
};

// Where a value shown in a control comes from, which decides how it is
// brought into range. Neither leaves the console; the user's edits are
// shown by ValuePresenter::showEdit and committed by their handler.
enum class ValueOrigin {
    Store,     // a stored value: shown as the box holds it
    Canonical, // the user's value made canonical: stored as shown
};

// Shows values in edits, read-out panes and type boxes, with the bar beside
// them, and keeps the chosen band and edit highlighted.
class ValuePresenter {
public:
    ValuePresenter(ParameterModel& model, const ControlBindings& bindings, EditFocus& focus);

    // Shows `value` in `control` and writes it to its view slot and store
    // address without sending it. `action` is EditAction::Set,
    // EditAction::StepUp or EditAction::StepDown. Controls that show no
    // value are left alone.
    void show(Control* control, EditAction action, ValueOrigin origin, double value);
    // Shows the user's `value` in `control`, stepped or limited, and
    // returns it with its view tag for the caller to commit; nothing for a
    // control that shows no value.
    [[nodiscard]] std::optional<TagValue> showEdit(Control* control, EditAction action,
                                                   double value);

    // Writes a value of view slot `viewTag` and its store address without
    // sending it.
    void storeUnsent(Tag viewTag, int value);

    TagValue lastEdit() const { return lastEdit_; }
    void setLastEdit(TagValue edit);
    // Runs whenever the last edit is set: the graph's timer sleeps while
    // nothing changes and is woken to hand the edit over.
    void onLastEdit(std::function<void()> wake) { wake_ = std::move(wake); }
    int selectedBand(int sheet) const { return selectedBand_[static_cast<std::size_t>(sheet)]; }

private:
    enum class Origin { Store, Edit, Canonical };
    std::optional<TagValue> present(Control* c, EditAction action, Origin origin, double value);
    std::optional<int> shownKind(const Control* c) const;
    int shownValue(Control* c, int kind, EditAction action, bool fromStore, int value, Tag tag);
    void moveBar(Tag tag, int position);
    void highlightBand(Control* control, int sheet);
    void shadeChosenEdit(int sheet, int band);
    void scrollBandIntoView(int band);
    const WindowControls& controls() const { return bindings_.controls(); }

    ParameterModel& model_;
    const ControlBindings& bindings_;
    EditFocus& focus_;
    TagValue lastEdit_;
    std::function<void()> wake_;
    std::array<int, 9> selectedBand_{};
};

} // namespace kdsp
