/*
 * Answers the response graph's questions by forwarding them to the console's model, bindings,
 * value presenter, edit input and output section. Values the graph edits come back through
 * showValue, which commits only user edits. Repaint cues reach the graph by connecting it to the
 * console's signals.
 */
#include "app/console/console_graph_host.h"

#include "app/binding/control_bindings.h"
#include "app/console/console.h"

namespace kdsp {

ConsoleGraphHost::ConsoleGraphHost(Console& console, ParameterModel& model,
                                   const ControlBindings& bindings, ValuePresenter& values,
                                   EditInput& edits, const OutputSection& output)
    : console_(console), model_(model), bindings_(bindings), values_(values), edits_(edits),
      output_(output) {}

ViewId ConsoleGraphHost::currentView() const {
    return model_.selection().CurrentView;
}

const ViewValues& ConsoleGraphHost::viewValues() const {
    return model_.viewValues();
}

int ConsoleGraphHost::selectedBand(int sheet) const {
    return values_.selectedBand(sheet);
}

bool ConsoleGraphHost::auxSecondSet() const {
    // The auxiliary page shows its second three bands unless one of the
    // first three is the chosen one.
    const std::vector<StyledLabel*>& labels = bindings_.numberLabels[6];
    for (std::size_t i = 0; i < 3 && i < labels.size(); ++i) {
        if (labels[i]->opaque())
            return false;
    }
    return true;
}

bool ConsoleGraphHost::refreshing() const {
    // While sending is suppressed, as when stored values are applied, the graph treats the moment
    // as a refresh.
    return model_.sendingSuppressed();
}

bool ConsoleGraphHost::manualMode() const {
    return output_.manual();
}

QColor ConsoleGraphHost::curveColour() const {
    return output_.curveColour();
}

Control* ConsoleGraphHost::boundControl(Tag tag) const {
    return bindings_.control(tag);
}

Edit* ConsoleGraphHost::boundEdit(Tag tag) const {
    return bindings_.edit(tag);
}

TrackBar* ConsoleGraphHost::boundBar(Tag tag) const {
    // A bar of its own, not the gain bar beside a band's edit.
    const auto* bound = bindings_.find<BarBinding>(tag);
    // A tag bound to anything other than a bar binding gives nullptr.
    return bound != nullptr ? &bound->bar() : nullptr;
}

Control* ConsoleGraphHost::readoutOf(Tag tag) const {
    return bindings_.readout(tag);
}

void ConsoleGraphHost::showValue(Control* control, EditAction action, bool fromStore,
                                 double value) {
    // Store values are only shown. A user value goes through showEdit, and its tag and value are
    // committed to the model only when showEdit returns an edit.
    if (fromStore)
        values_.show(control, action, ValueOrigin::Store, value);
    else if (const auto edit = values_.showEdit(control, action, value))
        model_.commitValue(edit->tag, edit->value);
}

void ConsoleGraphHost::applyTypedText(EditAction action) {
    edits_.applyTypedText(action, TypedText::Commit);
}

void ConsoleGraphHost::setActiveEdit(Edit* edit) {
    edits_.setActive(edit);
}

void ConsoleGraphHost::tick() {
    console_.tick();
}

void ConsoleGraphHost::showPrompt(std::string_view chinese, std::string_view english) {
    console_.showPrompt(chinese, english);
}

void ConsoleGraphHost::watchRepaints(QObject* receiver, std::function<void()> redraw,
                                     std::function<void(Tag tag, int value)> edited) {
    QObject::connect(&console_, &Console::redrawRequested, receiver, std::move(redraw));
    // The lambda unpacks the TagValue so that the receiver gets the tag and the value separately;
    // both connections end when the receiver is destroyed.
    QObject::connect(&console_, &Console::lastEditChanged, receiver,
                     [edited = std::move(edited)](TagValue edit) { edited(edit.tag, edit.value); });
}

} // namespace kdsp
