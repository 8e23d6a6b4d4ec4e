#pragma once

#include "app/binding/control_bindings.h"
#include "app/binding/edit_focus.h"
#include "app/binding/value_presenter.h"
#include "app/console/console_graph_host.h"
#include "app/console/control_binder.h"
#include "app/console/link_looks.h"
#include "app/console/output_section.h"
#include "app/console/view_selector.h"
#include "app/editors/band_editor.h"
#include "app/editors/edit_input.h"
#include "app/editors/editor_parts.h"
#include "app/editors/mode_boxes.h"
#include "app/editors/system_settings.h"
#include "app/editors/volume_bars.h"
#include "model/bilingual.h"
#include "model/parameter_model.h"
#include "presets/prompter.h"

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
// `prompter`. The graph sees the console through graphHost(), the editors
// use the parts editorParts() hands them.
class Console : public QObject, private ModelObserver, private ViewEvents {
    Q_OBJECT
public:
    Console(MainWindow& window, ParameterStore& store, CommitSink& commits, Prompter& prompter);
    ~Console() override;

    ParameterModel& model() { return model_; }
    const ParameterModel& model() const { return model_; }
    const ControlBindings& bindings() const { return bindings_; }
    GraphHost& graphHost() { return graphHost_; }
    EditorParts editorParts();

    // The first-show step: binds, resets every equaliser, selects the music
    // page and starts the window timer. Runs once; the window's first show
    // runs it too.
    void start();
    void bindControls();
    // The 10 ms step of the window timer.
    void tick();

    // --- Values on screen ---
    // Applies the stored values of view page `page` (ResetAllPages for all)
    // to the controls; nothing is sent.
    void refreshView(int page) override;
    // A value the box reported for `storeTag` (already in the store), shown
    // wherever the current view shows that address; nothing is sent.
    void showStoredValue(Tag storeTag, int value);
    // Every page, then the current view again: after the whole image changed.
    void showWholeImage();
    // After a complete download: the whole image, then downloadShown.
    void refreshAfterDownload();
    // Text typed into an edit and not yet committed is committed now (an
    // undo, an A/B switch, compare or closing comes next).
    void finishTyping() { emit cues_.typingEnds(); }

    // --- Language ---
    Language language() const { return language_; }
    void setLanguage(Language language);
    // The language button: the other language, then the view again.
    void switchLanguage();
    // A message in the console language through the prompter.
    void showPrompt(std::string_view chinese, std::string_view english);

    // --- Link on screen ---
    // linkStatusLabel: the console language's text as caption, the other beside it.
    void showLinkStatus(std::string_view chinese, std::string_view english) {
        links_.showStatus(chinese, english);
    }
    // The connected look (connectButton pressed, "断开") or the disconnected one.
    void setLinkButtonsConnected(bool connected) { links_.showConnected(connected); }
    // Where the refresh reads the names of the box's modes (list 0 system,
    // 1 hint; index 0..15).
    void setModeNameSource(std::function<std::string(int list, int index)> source) {
        modes_.setNameSource(std::move(source));
    }
    // The box has stored a mode of list `list` (0 system, 1 hint): its mode
    // boxes show the names again, keeping the mode chosen.
    void rebuildModeList(int list) { modes_.rebuild(list); }

    // --- State read by the input router and the tests ---
    // nullptr while no edit is chosen.
    Edit* activeEdit() const { return focus_.active; }
    bool wheelTarget() const { return focus_.wheel; }
    // The unlock panel shows: the console waits for the box's password.
    bool locked() const override;
    ViewType currentViewType() const { return views_.currentViewType(); }
    int eqPassState(int viewPage) const { return output_.eqPassState(viewPage); }
    TagValue lastEdit() const { return values_.lastEdit(); }

signals:
    // The curves of the current view are to be drawn again.
    void redrawRequested();
    // The last edit changed since the previous tick: repaint its band.
    void lastEditChanged(TagValue edit);
    void languageChanged(Language language);
    // A download (or an upload that ends like one) has been shown in every
    // control; the lock check follows it.
    void downloadShown();

private:
    // ModelObserver
    void musicInputGainEnabled(bool enabled) override;
    void refreshRequested(int viewPage) override;

    // ViewEvents
    void aboutToChangeView() override { emit cues_.viewChanging(); }
    void redraw() override { emit redrawRequested(); }

    const WindowControls& controls() const { return bindings_.controls(); }

    // binding.cpp
    void adjustBindings();

    // A sheet built now shows what the console holds, then its controls
    // get their handlers.
    void sheetBuilt(int sheet);

    // console_wiring.cpp: every control gets its user handler once.
    void connectHandlers();
    void connectPanelButtons();
    // The bindings and spin buttons made since the last call.
    void connectNewBindings();
    // What the sheet holds beyond its bindings.
    void connectSheetButtons(int sheet);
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
    EditorCues cues_;
    ConsoleGraphHost graphHost_;

    bool started_ = false;
    std::size_t wiredBindings_ = 0;
    std::size_t wiredSpins_ = 0;
    TagValue lastDrawn_;
    std::unique_ptr<InputRouter> inputs_;
};

} // namespace kdsp
