#pragma once

#include "model/edit_action.h"
#include "model/page_catalogue.h"
#include "model/parameter_store.h"
#include "model/view_selection.h"

#include <QColor>
#include <QObject>
#include <functional>
#include <string_view>

namespace kdsp {

class Control;
class Edit;
class TrackBar;

// What the response graph needs from the console around it: what is shown
// and chosen, the controls a dragged marker edits, and the two moments it
// repaints.
class GraphHost {
public:
    virtual ~GraphHost() = default;

    // --- What is shown ---
    virtual ViewId currentView() const = 0;
    virtual const ViewValues& viewValues() const = 0;
    // The band chosen on `sheet` (0..8).
    virtual int selectedBand(int sheet) const = 0;
    // Whether the auxiliary page shows its second three bands.
    virtual bool auxSecondSet() const = 0;
    // Controls are being filled from the store: curves wait for the end.
    virtual bool refreshing() const = 0;
    virtual bool manualMode() const = 0;
    virtual QColor curveColour() const = 0;
    virtual bool captureFrozen() const = 0;
    virtual void setCaptureFrozen(bool frozen) = 0;

    // --- What a dragged marker edits ---
    virtual Control* boundControl(Tag tag) const = 0;
    // The edit, or the track bar, bound to `tag`; nullptr when the control
    // there is of another kind.
    virtual Edit* boundEdit(Tag tag) const = 0;
    virtual TrackBar* boundBar(Tag tag) const = 0;
    virtual Control* readoutOf(Tag tag) const = 0;
    // As the user would: shows, stores and sends.
    virtual void showValue(Control* control, EditAction action, bool fromStore, double value) = 0;
    virtual void applyTypedText(EditAction action) = 0;
    virtual void setActiveEdit(Edit* edit) = 0;
    // Hands the last edit to the graph now rather than at the next tick.
    virtual void tick() = 0;
    virtual void showPrompt(std::string_view chinese, std::string_view english) = 0;

    // --- When to repaint ---
    // `redraw` runs when the whole page is to be drawn again, `edited` when
    // a value was edited (view tag and value); both stop with `receiver`.
    virtual void watchRepaints(QObject* receiver, std::function<void()> redraw,
                               std::function<void(Tag tag, int value)> edited) = 0;
};

} // namespace kdsp
