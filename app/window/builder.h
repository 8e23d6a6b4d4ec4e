#pragma once

#include "app/binding/binding_registry.h"
#include "app/controls/buttons.h"
#include "app/controls/containers.h"
#include "app/controls/inputs.h"
#include "app/controls/labels.h"
#include "app/qt_text.h"
#include "app/window/control_names.h"
#include "model/parameter_catalogue.h"

#include <QString>
#include <QStringList>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QGridLayout;

namespace kdsp::build {

// Creates a control of class T under `parent` with the component name.
template <class T, class... Args> T* Make(QWidget* parent, const QString& name, Args&&... args) {
    auto* control = new T(parent, std::forward<Args>(args)...);
    control->setObjectName(name);
    return control;
}

// Keeps the binding of controls just built and binds it to `tag`.
template <class B, class... Args> B& Bind(BindingRegistry& bindings, Tag tag, Args&&... args) {
    B& binding = bindings.make<B>(std::forward<Args>(args)...);
    bindings.bind(tag, binding);
    return binding;
}

inline QString Name(std::string_view name) {
    return QtText(name);
}

// The name of the control that edits `parameter`.
inline QString ControlName(const Parameter& parameter) {
    return QtText(ControlNameOf(parameter));
}

// The catalogue's parameter of that name, and the first one the control of
// that name shows. A builder row naming neither is a fault in the program:
// it stops at once.
const Parameter& ParameterNamed(std::string_view name);
const Parameter& ParameterShownBy(std::string_view control);

// Bilingual controls are built with the Chinese caption showing and the
// English one as their other caption.
PlainLabel* Label(QWidget* parent, const QString& name, const QString& chinese,
                  const QString& english);
GroupBox* Group(QWidget* parent, const QString& name, const QString& chinese,
                const QString& english);
TabSheet* Sheet(QWidget* parent, const QString& name, const QString& chinese,
                const QString& english);
ToolButton* Tab(QWidget* parent, const QString& name, const QString& chinese,
                const QString& english, int tag);
Button* PushButton(QWidget* parent, const QString& name, const QString& chinese,
                   const QString& english);
// Bitmap buttons take their texts from the language switch's pair table.
BitmapButton* Bitmap(QWidget* parent, const QString& name, const QString& caption);
// One button of an option pair, standing for `value` (0 or 1).
BitmapButton* OptionButton(QWidget* parent, const QString& name, const QString& caption, int value);
// A two-state phase or mute button, off.
BitmapButton* PhaseButton(QWidget* parent, const QString& name);
// The mute parameter's button, with its caption, bound to it.
BitmapButton* MuteButton(QWidget* parent, std::string_view parameter, BindingRegistry& bindings);

ComboBox* Combo(QWidget* parent, const QString& name, std::span<const std::string_view> items,
                ValueKind kind = ValueKind::None);
// The type box of a crossover parameter, bound to it.
ComboBox* CrossoverBox(QWidget* parent, const Parameter& type, BindingRegistry& bindings);
Edit* NumberEdit(QWidget* parent, const QString& name, ValueKind kind);
StatusPane* Pane(QWidget* parent, const QString& name, ValueKind kind);
TrackBar* Bar(QWidget* parent, const QString& name, int minimum, int maximum,
              Qt::Orientation orientation = Qt::Horizontal);

// A track bar with the parameter's range, named for the control that
// edits it.
TrackBar* ParameterBar(QWidget* parent, const Parameter& parameter);
// The read-out pane of the parameter's bar, in the parameter's kind.
StatusPane* ParameterPane(QWidget* parent, const Parameter& parameter);
// Binds a parameter's bar and its read-out to the parameter.
BarBinding& BindBar(BindingRegistry& bindings, const Parameter& parameter, TrackBar* bar,
                    StatusPane* pane);
// The label showing the parameter's caption; `name` where code addresses it.
PlainLabel* CaptionLabel(QWidget* parent, const Parameter& parameter, const QString& name = {});

// One row of a group of track bars, named by the parameter the bar edits:
// its caption, the bar, the read-out pane and, where the slot has one, the
// button of the phase parameter beside it.
struct BarRow {
    std::string parameter;
    std::string phase = {};
    std::string label = {}; // the caption label's name, where code addresses it
};

// Appends the rows to `grid` from its next free row; returns the bars, one
// a row.
std::vector<TrackBar*> AddBarRows(QGridLayout* grid, QWidget* parent, std::span<const BarRow> rows,
                                  BindingRegistry& bindings);
// The five mix levels of an output (music, microphone, echo A and B,
// reverb) with their phase buttons: PREFIX.mix.music.level, ...
void AddMixRows(QGridLayout* grid, QWidget* parent, std::string_view prefix,
                BindingRegistry& bindings);
// A crossover block of PREFIX.hpf and PREFIX.lpf: each type box above its
// frequency bar.
void AddCrossoverRows(QGridLayout* grid, QWidget* parent, std::string_view prefix,
                      BindingRegistry& bindings);

// A group box holding a grid; the grid is returned through `grid`.
GroupBox* GridGroup(QWidget* parent, const QString& name, const QString& chinese,
                    const QString& english, QGridLayout** grid);

} // namespace kdsp::build
