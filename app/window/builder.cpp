/*
 * Builds the window's controls. Each factory makes a control under its parent with a component
 * name, then sets its captions or value kind. Parameter controls also take their range, their name
 * and their read-out name from the parameter catalogue and the binding tables. Each binding is
 * kept in the registry and bound to the parameter's view tag as soon as its controls exist. The
 * row helpers lay those controls out in a grid, below whatever rows it already holds, and
 * GridGroup supplies a group box with that grid.
 */
#include "app/window/builder.h"

#include "app/window/control_names.h"
#include "app/window/pictures.h"
#include "model/value_scales.h"

#include <QGridLayout>
#include <string>
#include <vector>

namespace kdsp::build {

namespace {

// A control that shows one language and keeps the other beside it.
template <class T>
T* Captioned(QWidget* parent, const QString& name, const QString& caption, const QString& other) {
    auto* control = Make<T>(parent, name);
    control->setCaption(caption);
    control->setOtherCaption(other);
    return control;
}

// Turns a failed catalogue lookup into a stop that names what was looked for. `what` is printed
// with its length, because a string_view need not end in a null character.
const Parameter& found(const Parameter* parameter, std::string_view what) {
    if (parameter == nullptr)
        qFatal("the window names %.*s, which the parameter catalogue lacks",
               static_cast<int>(what.size()), what.data());
    return *parameter;
}

} // namespace

const Parameter& ParameterNamed(std::string_view name) {
    return found(Parameters().find(name), name);
}

// Goes through the control names of the binding tables, so a control name that the tables give to
// no parameter stops the program here.
const Parameter& ParameterShownBy(std::string_view control) {
    return found(FirstParameterShownBy(control), control);
}

PlainLabel* Label(QWidget* parent, const QString& name, const QString& chinese,
                  const QString& english) {
    return Captioned<PlainLabel>(parent, name, chinese, english);
}

GroupBox* Group(QWidget* parent, const QString& name, const QString& chinese,
                const QString& english) {
    return Captioned<GroupBox>(parent, name, chinese, english);
}

TabSheet* Sheet(QWidget* parent, const QString& name, const QString& chinese,
                const QString& english) {
    return Captioned<TabSheet>(parent, name, chinese, english);
}

ToolButton* Tab(QWidget* parent, const QString& name, const QString& chinese,
                const QString& english, int tag) {
    auto* button = Captioned<ToolButton>(parent, name, chinese, english);
    // The tag is only stored on the button; no binding is made for it here.
    button->setTag(tag);
    return button;
}

Button* PushButton(QWidget* parent, const QString& name, const QString& chinese,
                   const QString& english) {
    return Captioned<Button>(parent, name, chinese, english);
}

BitmapButton* Bitmap(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = Make<BitmapButton>(parent, name);
    button->setCaption(caption);
    return button;
}

BitmapButton* OptionButton(QWidget* parent, const QString& name, const QString& caption,
                           int value) {
    BitmapButton* button = Bitmap(parent, name, caption);
    button->setState(value);
    return button;
}

BitmapButton* PhaseButton(QWidget* parent, const QString& name) {
    // Every phase button starts showing "+" and has the same fixed size of 22 by 18.
    auto* button = Bitmap(parent, name, QStringLiteral("+"));
    button->setPhaseButton(true);
    button->setFixedSize(22, 18);
    return button;
}

BitmapButton* MuteButton(QWidget* parent, std::string_view parameter, BindingRegistry& bindings) {
    const Parameter& mute = ParameterNamed(parameter);
    BitmapButton* button = Bitmap(parent, ControlName(mute), QtText(mute.caption.chinese));
    // Bound with no face table, unlike the phase buttons of AddBarRows, which take the registry's
    // phase faces.
    Bind<TwoStateBinding>(bindings, mute.viewTag, *button, nullptr);
    return button;
}

ComboBox* Combo(QWidget* parent, const QString& name, std::span<const std::string_view> items,
                ValueKind kind) {
    auto* box = Make<ComboBox>(parent, name);
    // Items are added in the span's order, so item i lands at index i of the box.
    for (std::string_view item : items)
        box->addItem(Name(item));
    box->setValueKind(kind);
    return box;
}

ComboBox* CrossoverBox(QWidget* parent, const Parameter& type, BindingRegistry& bindings) {
    auto* box = Combo(parent, ControlName(type), CrossoverTypeItems(), type.kind);
    box->setWidthInCharacters(10);
    Bind<ChoiceBinding>(bindings, type.viewTag, *box, nullptr);
    return box;
}

Edit* NumberEdit(QWidget* parent, const QString& name, ValueKind kind) {
    auto* edit = Make<Edit>(parent, name);
    edit->setValueKind(kind);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

StatusPane* Pane(QWidget* parent, const QString& name, ValueKind kind) {
    auto* pane = Make<StatusPane>(parent, name);
    pane->setValueKind(kind);
    pane->setMinimumWidth(58);
    return pane;
}

TrackBar* Bar(QWidget* parent, const QString& name, int minimum, int maximum,
              Qt::Orientation orientation) {
    auto* bar = Make<TrackBar>(parent, name, orientation);
    bar->setRange(minimum, maximum);
    // A page step of 1 makes Page Up, Page Down and clicks on the groove move the bar by one unit,
    // as the arrow keys do.
    bar->setPageStep(1);
    return bar;
}

TrackBar* ParameterBar(QWidget* parent, const Parameter& parameter) {
    // The bar spans the parameter's lower to upper bound, so a bar position is a parameter value.
    return Bar(parent, ControlName(parameter), parameter.lower, parameter.upper);
}

StatusPane* ParameterPane(QWidget* parent, const Parameter& parameter) {
    // The pane takes the read-out name that the binding tables give the parameter's view slot,
    // which is the name BindingMismatches later expects to find there.
    return Pane(parent, Name(Bindings().at(parameter.viewTag).readout), parameter.kind);
}

BarBinding& BindBar(BindingRegistry& bindings, const Parameter& parameter, TrackBar* bar,
                    StatusPane* pane) {
    return Bind<BarBinding>(bindings, parameter.viewTag, *bar, pane);
}

PlainLabel* CaptionLabel(QWidget* parent, const Parameter& parameter, const QString& name) {
    return Label(parent, name, QtText(parameter.caption.chinese),
                 QtText(parameter.caption.english));
}

std::vector<TrackBar*> AddBarRows(QGridLayout* grid, QWidget* parent, std::span<const BarRow> rows,
                                  BindingRegistry& bindings) {
    std::vector<TrackBar*> bars;
    for (const BarRow& row : rows) {
        // Each row goes at the grid's current row count, so it follows any rows already in the
        // grid, including those added by an earlier call.
        const int r = grid->rowCount();
        const Parameter& parameter = ParameterNamed(row.parameter);
        grid->addWidget(CaptionLabel(parent, parameter, Name(row.label)), r, 0);
        TrackBar* bar = ParameterBar(parent, parameter);
        StatusPane* pane = ParameterPane(parent, parameter);
        grid->addWidget(bar, r, 1);
        grid->addWidget(pane, r, 2);
        BindBar(bindings, parameter, bar, pane);
        bars.push_back(bar);
        // A row with no phase name leaves column 3 empty. Otherwise the phase parameter's button
        // goes there, bound with the registry's phase faces.
        if (!row.phase.empty()) {
            const Parameter& phase = ParameterNamed(row.phase);
            BitmapButton* button = PhaseButton(parent, ControlName(phase));
            grid->addWidget(button, r, 3);
            Bind<TwoStateBinding>(bindings, phase.viewTag, *button, &bindings.phaseFaces());
        }
    }
    // Only column 1 stretches, so the bars take the spare width while captions, panes and buttons
    // keep their own size.
    grid->setColumnStretch(1, 1);
    return bars;
}

void AddMixRows(QGridLayout* grid, QWidget* parent, std::string_view prefix,
                BindingRegistry& bindings) {
    std::vector<BarRow> rows;
    // For the prefix "main", the first row edits "main.mix.music.level" with the phase
    // "main.mix.music.phase"; each row's label name stays empty.
    for (const char* source : {"music", "mic", "echo_a", "echo_b", "reverb"}) {
        const std::string stem = std::string(prefix) + ".mix." + source;
        rows.push_back({stem + ".level", stem + ".phase"});
    }
    AddBarRows(grid, parent, rows, bindings);
}

void AddCrossoverRows(QGridLayout* grid, QWidget* parent, std::string_view prefix,
                      BindingRegistry& bindings) {
    // Each filter takes two rows: the type box spanning columns 1 and 2, then the frequency bar
    // and its pane. One call therefore adds four rows, high-pass first.
    for (const char* filter : {".hpf", ".lpf"}) {
        const std::string stem = std::string(prefix) + filter;
        const Parameter& type = ParameterNamed(stem + ".type");
        const Parameter& frequency = ParameterNamed(stem + ".freq");
        int r = grid->rowCount();
        grid->addWidget(CaptionLabel(parent, type), r, 0);
        grid->addWidget(CrossoverBox(parent, type, bindings), r, 1, 1, 2);
        ++r;
        grid->addWidget(CaptionLabel(parent, frequency), r, 0);
        TrackBar* bar = ParameterBar(parent, frequency);
        StatusPane* pane = ParameterPane(parent, frequency);
        grid->addWidget(bar, r, 1);
        grid->addWidget(pane, r, 2);
        BindBar(bindings, frequency, bar, pane);
    }
    grid->setColumnStretch(1, 1);
}

GroupBox* GridGroup(QWidget* parent, const QString& name, const QString& chinese,
                    const QString& english, QGridLayout** grid) {
    GroupBox* group = Group(parent, name, chinese, english);
    // The layout is made with the group as its parent, so it becomes the group's layout and the
    // group owns it.
    auto* layout = new QGridLayout(group);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(1);
    *grid = layout;
    return group;
}

} // namespace kdsp::build
