#pragma once

#include "app/binding/control_bindings.h"
#include "app/binding/edit_focus.h"
#include "app/console/link_looks.h"
#include "app/console/output_section.h"
#include "model/bilingual.h"
#include "model/parameter_model.h"
#include "model/view_choice.h"

namespace kdsp {

class MainWindow;

// What view selection asks of the console around it.
class ViewEvents {
public:
    virtual ~ViewEvents() = default;
    // Typed text not yet committed is committed now, to the view it was
    // typed for.
    virtual void aboutToChangeView() = 0;
    virtual void refreshView(int viewPage) = 0;
    virtual void redraw() = 0;
    // The unlock panel shows.
    virtual bool locked() const = 0;
};

// Which store pages the shared panels stand for: the page tabs, the effect
// and hint sub-tabs, the left / linked / right buttons, and the texts of the
// shared output panel.
class ViewSelector {
public:
    ViewSelector(MainWindow& window, ParameterModel& model, const ControlBindings& bindings,
                 OutputSection& output, LinkLooks& links, EditFocus& focus,
                 const Language& language, ViewEvents& events);

    ViewType currentViewType() const { return currentViewType_; }
    int lastEffectTab() const { return lastEffectTab_; }

    // Points the panels at view type `viewType`; returns the view it shows.
    ViewId selectView(ViewType viewType);
    // The current view type is selected again and its page refreshed.
    void reselect();
    // A page tab was clicked.
    void selectTab(ToolButton* tab);
    void effectTabClicked(ToolButton* tab);
    void hintTabClicked(ToolButton* tab);
    void linkButtonClick(BitmapButton* button);
    void copyChannel();
    // After a refresh: a left or right choice survives, a stored link is
    // taken over, and the pair buttons show the view's state.
    void showChannelChoices();

private:
    ViewId selectViewTab(ToolButton* tab);
    void selectEffectTab(ToolButton* tab);
    void selectHintTab(ToolButton* tab);
    void showPanels(ViewType viewType);
    void showPanelTexts(ViewType viewType);
    // The channel choice of the pair the view shows, and the address of
    // its stored link; nullptr for a view without a pair.
    int* channelsOfView(Tag& linkTag);
    const WindowControls& controls() const { return bindings_.controls(); }

    MainWindow& window_;
    ParameterModel& model_;
    const ControlBindings& bindings_;
    OutputSection& output_;
    LinkLooks& links_;
    EditFocus& focus_;
    const Language& language_;
    ViewEvents& events_;
    ViewType currentViewType_ = ViewType::Music;
    int lastEffectTab_ = 0;
};

} // namespace kdsp
