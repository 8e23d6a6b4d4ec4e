#pragma once

#include "app/graph/graph_host.h"

namespace kdsp {

class Console;
class ControlBindings;
class EditInput;
class OutputSection;
class ParameterModel;
class ValuePresenter;

// The console as the response graph sees it: the parts that know what is
// shown and chosen, and the console's repaint moments and prompts.
class ConsoleGraphHost : public GraphHost {
public:
    ConsoleGraphHost(Console& console, ParameterModel& model, const ControlBindings& bindings,
                     ValuePresenter& values, EditInput& edits, const OutputSection& output);

    ViewId currentView() const override;
    const ViewValues& viewValues() const override;
    int selectedBand(int sheet) const override;
    bool auxSecondSet() const override;
    bool refreshing() const override;
    bool manualMode() const override;
    QColor curveColour() const override;
    bool captureFrozen() const override { return captureFrozen_; }
    // Switching the analyser on lets captured sound through again.
    void setCaptureFrozen(bool frozen) override { captureFrozen_ = frozen; }

    Control* boundControl(Tag tag) const override;
    Edit* boundEdit(Tag tag) const override;
    TrackBar* boundBar(Tag tag) const override;
    Control* readoutOf(Tag tag) const override;
    void showValue(Control* control, EditAction action, bool fromStore, double value) override;
    void applyTypedText(EditAction action) override;
    void setActiveEdit(Edit* edit) override;
    void tick() override;
    void showPrompt(std::string_view chinese, std::string_view english) override;

    void watchRepaints(QObject* receiver, std::function<void()> redraw,
                       std::function<void(Tag tag, int value)> edited) override;

private:
    Console& console_;
    ParameterModel& model_;
    const ControlBindings& bindings_;
    ValuePresenter& values_;
    EditInput& edits_;
    const OutputSection& output_;
    bool captureFrozen_ = false;
};

} // namespace kdsp
