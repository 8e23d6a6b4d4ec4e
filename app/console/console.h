#pragma once

#include "app/binding/control_bindings.h"
#include "app/binding/edit_focus.h"
#include "app/binding/value_presenter.h"
#include "app/console/control_binder.h"
#include "app/console/edit_input.h"
#include "app/console/link_looks.h"
#include "app/console/mode_boxes.h"
#include "app/console/output_section.h"
#include "app/console/view_selector.h"
#include "app/editors/band_editor.h"
#include "app/editors/system_settings.h"
#include "app/editors/volume_bars.h"
#include "app/graph/graph_host.h"
#include "model/bilingual.h"
#include "model/parameter_model.h"
#include "presets/prompter.h"

#include <QColor>
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kdsp {

class MainWindow;
class InputRouter;

// The console behind the main window: binds every control to its page and
// slot, wires the user's handlers, and coordinates the parts that show
// values, select views, and show the link, the modes and the outputs.
//
// The model over `store` commits changes to `commits`; nothing is sent
// while stored values are being applied. Messages to the user go through
// `prompter`.
class Console : public QObject, public GraphHost, private ModelObserver, private ViewEvents {
    Q_OBJECT
public:
    Console(MainWindow& window, ParameterStore& store, CommitSink& commits, Prompter& prompter);
    ~Console() override;

    ParameterModel& model() { return model_; }
    const ParameterModel& model() const { return model_; }
    const ControlBindings& bindings() const { return bindings_; }

    // The first-show step: binds, resets every equaliser, selects the music
    // page and starts the window timer. Runs once; the window's first show
    // runs it too.
    void start();

    // --- Binding ---
    void bindControls();
    void adjustBindings();

    // --- Values on screen ---
    // Shows `value` in an edit, read-out pane or type box. `action` is
    // EditAction::Set, EditAction::StepUp or EditAction::StepDown; `fromStore` values are not
    // sent back.
    void showValue(Control* control, EditAction action, bool fromStore, double value) override;
    // Applies the stored values of view page `page` (ResetAllPages for all)
    // to the controls; nothing is sent.
    void refreshView(int page) override;
    // Greys the output section in automatic mode.
    void setOutputEditing(bool enabled) { output_.setOutputEditing(enabled); }
    // A value the box reported for `storeTag` (already in the store), shown
    // wherever the current view shows that address; nothing is sent.
    void showStoredValue(Tag storeTag, int value);
    // Every page, then the current view again: after the whole image changed.
    void showWholeImage();
    // After a complete download: the whole image, then downloadShown.
    void refreshAfterDownload();

    // --- View selection and channel links ---
    ViewId selectView(ViewType viewType) { return views_.selectView(viewType); }
    void linkButtonClick(BitmapButton* button) { views_.linkButtonClick(button); }
    void copyChannel() { views_.copyChannel(); }
    // A page tab was clicked.
    void selectTab(ToolButton* tab) { views_.selectTab(tab); }

    // --- Language ---
    Language language() const { return language_; }
    void setLanguage(Language language);
    // The language button: the other language, then the view again.
    void switchLanguage();
    // A message in the console language through the prompter.
    void showPrompt(std::string_view chinese, std::string_view english) override;

    // --- Link on screen ---
    // LinkLabel: the console language's text as caption, the other beside it.
    void showLinkStatus(std::string_view chinese, std::string_view english) {
        links_.showStatus(chinese, english);
    }
    // The connected look (LinkBtn pressed, "断开") or the disconnected one.
    void setLinkButtonsConnected(bool connected) { links_.showConnected(connected); }
    // Where the refresh reads the names of the box's modes (list 0 system,
    // 1 hint; index 0..15).
    void setModeNameSource(std::function<std::string(int list, int index)> source) {
        modes_.setNameSource(std::move(source));
    }

    // --- Edits ---
    // Turns the active edit's text into a value (EditAction::Set) or steps it.
    void applyTypedText(EditAction action) override {
        edits_.applyTypedText(action, TypedText::Commit);
    }
    // nullptr while no edit is chosen.
    Edit* activeEdit() const { return focus_.active; }
    void setActiveEdit(Edit* edit) override { edits_.setActive(edit); }
    // What a click on a numeric edit does: the edit bound to its tag becomes
    // the active edit with the wheel on it, and its text is made canonical
    // without sending anything.
    void chooseEdit(Edit* edit) { edits_.clicked(edit); }
    // Text typed into an edit and not yet committed is committed now (an
    // undo, an A/B switch, compare or closing comes next).
    void finishTyping() { emit typingEnds(); }
    // The text put back when typed text cannot be used.
    const QString& lastGoodText() const { return focus_.lastGoodText; }
    void setLastGoodText(const QString& text) { focus_.lastGoodText = text; }

    // --- Mode boxes ---
    // Puts the chosen mode's name into the box's name edit.
    void modeBoxChanged(ComboBox* box) { modes_.showChosenName(box); }
    // The box has stored a mode of list `list` (0 system, 1 hint): its mode
    // boxes show the names again, keeping the mode chosen.
    void rebuildModeList(int list) { modes_.rebuild(list); }
    // The one-click mode buttons show the recalled system mode.
    void showFactoryModeButtons() { modes_.showFactoryModeButtons(); }

    // --- Window state read by the graph and the tests ---
    ViewType currentViewType() const { return views_.currentViewType(); }
    ViewId currentView() const override { return model_.selection().CurrentView; }
    int lastEffectTab() const { return views_.lastEffectTab(); }
    bool manualMode() const override { return output_.manual(); }
    int eqPassState(int viewPage) const { return output_.eqPassState(viewPage); }
    int selectedBand(int sheet) const override { return values_.selectedBand(sheet); }
    TagValue lastEdit() const { return values_.lastEdit(); }
    QColor curveColour() const override { return output_.curveColour(); }
    bool wheelTarget() const { return focus_.wheel; }
    // The unlock panel shows: the console waits for the box's password.
    bool locked() const override;
    bool captureFrozen() const override { return captureFrozen_; }
    // Switching the analyser on lets captured sound through again.
    void setCaptureFrozen(bool frozen) override { captureFrozen_ = frozen; }

    // The 10 ms step of the window timer.
    void tick() override;

    // --- The rest of the graph's view (console_graph_host.cpp) ---
    const ViewValues& viewValues() const override;
    bool auxSecondSet() const override;
    bool refreshing() const override { return model_.sendingSuppressed(); }
    Control* boundControl(Tag tag) const override { return bindings_.control(tag); }
    Control* readoutOf(Tag tag) const override { return bindings_.readout(tag); }
    void watchRepaints(QObject* receiver, std::function<void()> redraw,
                       std::function<void(Tag tag, int value)> edited) override;

signals:
    // The curves of the current view are to be drawn again.
    void redrawRequested();
    // The last edit changed since the previous tick: repaint its band.
    void lastEditChanged(TagValue edit);
    void languageChanged(Language language);
    // The shared panel is about to stand for another channel or page: text
    // typed into an edit and not yet committed is committed now, to the
    // channel it was typed for.
    void viewChanging();
    // Typed text is to be committed before another action.
    void typingEnds();
    // A download (or an upload that ends like one) has been shown in every
    // control; the lock check follows it.
    void downloadShown();

private:
    // ModelObserver
    void musicInputGainEnabled(bool enabled) override;
    void refreshRequested(int viewPage) override;

    // ViewEvents
    void aboutToChangeView() override { emit viewChanging(); }
    void redraw() override { emit redrawRequested(); }

    const WindowControls& controls() const { return bindings_.controls(); }

    // console_wiring.cpp: every control gets its user handler once.
    void connectHandlers();
    void connectPanelButtons();
    void connectBinding(ControlBinding& binding);
    void connectChoice(ChoiceBinding& choice);
    void connectSpin(SpinButtons* spin);

    // refresh.cpp
    void applyRightChannel();
    void applySystemPage();

    // handlers.cpp: what a single-value control does when the user works
    // it.
    void barChanged(const BarBinding& bar);
    void gainBarChanged(const EditBinding& edit);
    void sourceBoxChanged(ComboBox* box);
    void twoStateClicked(TwoStateBinding& button);
    void eqResetClicked();
    void autoManualClicked(BitmapButton* button);
    void singDiscoClicked(BitmapButton* button);
    void panBarMoved(ScrollBox* box, int position);

    MainWindow& window_;
    Prompter& prompter_;
    ParameterModel model_;
    ControlBindings bindings_;
    Language language_ = Language::Chinese;
    EditFocus focus_;
    ValuePresenter values_;
    EditInput edits_;
    OutputSection output_;
    LinkLooks links_;
    ModeBoxes modes_;
    BandEditor bands_;
    VolumeBars volumes_;
    SystemSettings system_;
    ControlBinder binder_;
    ViewSelector views_;

    bool started_ = false;
    bool captureFrozen_ = false;
    TagValue lastDrawn_;
    std::unique_ptr<InputRouter> inputs_;
};

} // namespace kdsp
