#pragma once

#include "model/value_kind.h"

#include <QString>

class QObject;
class QWidget;

namespace kdsp {

// The kinds of control the console tells apart where behaviour depends on
// the class: which texts the language switch exchanges, which controls a
// value is shown in, which buttons a refresh clicks.
enum class ControlKind {
    PlainLabel,   // a caption in one language, the other kept beside it
    StyledLabel,  // numbers, letters and the title: never translated
    Button,       // a plain push button
    BitmapButton, // a button with an up and a down look; captions from a pair table
    ToolButton,   // page tabs, effect and hint sub-tabs, the language button
    GroupBox,
    TabSheet,
    PageControl,
    Panel,
    TrackBar,
    ComboBox,
    Edit,
    SpinButtons,
    StatusPane, // a track bar's read-out
    ScrollBox,
    ScrollBar,
    ListGrid,
    ListBox,
    Memo,
    MarkerImage,
};

// What every console control carries besides its widget: the parameter
// address (page * 256 + slot) or a small number of its own in `tag`, the
// caption in the language not shown, and the kind of value it shows.
class Control {
public:
    virtual ~Control() = default;

    virtual ControlKind kind() const = 0;
    virtual QWidget* asWidget() = 0;

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Bilingual controls: the caption in the other language, which the
    // language switch exchanges with the caption. Empty for the rest.
    const QString& otherCaption() const { return otherCaption_; }
    void setOtherCaption(const QString& caption) { otherCaption_ = caption; }

    // Edits, read-out panes and value boxes: how the value they show is
    // ranged, stepped, written and parsed. None for the rest.
    ValueKind valueKind() const { return valueKind_; }
    void setValueKind(ValueKind kind) { valueKind_ = kind; }

    // The visible text; controls without one ignore it.
    virtual QString caption() const { return {}; }
    virtual void setCaption(const QString&) {}

private:
    int tag_ = 0;
    QString otherCaption_;
    ValueKind valueKind_ = ValueKind::None;
};

// The control behind a widget, or nullptr for a widget that is none.
Control* AsControl(QObject* object);

// Re-applies the style sheet after a look property changed.
void Repolish(QWidget* widget);

} // namespace kdsp
