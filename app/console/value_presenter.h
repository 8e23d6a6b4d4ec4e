#pragma once

#include "app/console/control_bindings.h"
#include "app/console/edit_focus.h"
#include "model/edit_action.h"
#include "model/parameter_model.h"

#include <array>
#include <functional>

namespace kdsp {

class MainWindow;

// A (view tag, value) pair; the last edit is what the graph repaints next.
struct TagValue {
    Tag tag = -1;
    int value = 0;
    friend bool operator==(const TagValue&, const TagValue&) = default;
};

// Where a value shown in a control comes from, which decides how it is
// brought into range and whether it leaves the console.
enum class ValueOrigin {
    Store,     // a stored value: shown as the box holds it, never sent
    Edit,      // the user's value: stepped or limited, then committed
    Canonical, // the user's value made canonical: stored, never sent
};

// Shows values in edits, read-out panes and type boxes, with the bar beside
// them, and keeps the chosen band and edit highlighted.
class ValuePresenter {
public:
    ValuePresenter(MainWindow& window, ParameterModel& model, const ControlBindings& bindings,
                   EditFocus& focus);

    // Shows `value` in `control`. `action` is EditAction::Set, EditAction::StepUp or
    // EditAction::StepDown. Controls that show no value are left alone.
    void show(Control* control, EditAction action, ValueOrigin origin, double value);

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
    int shownValue(Control* c, int kind, EditAction action, bool fromStore, int value, Tag tag);
    void moveBar(Tag tag, int position);
    void highlightBand(Control* control, int sheet);
    void shadeChosenEdit(int sheet, int band);
    void scrollBandIntoView(int band);
    const WindowControls& controls() const { return bindings_.controls(); }

    MainWindow& window_;
    ParameterModel& model_;
    const ControlBindings& bindings_;
    EditFocus& focus_;
    TagValue lastEdit_;
    std::function<void()> wake_;
    std::array<int, 9> selectedBand_{};
};

} // namespace kdsp
