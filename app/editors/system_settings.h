#pragma once

#include "app/binding/control_bindings.h"
#include "app/binding/value_presenter.h"
#include "model/bilingual.h"
#include "model/parameter_model.h"

#include <functional>

namespace kdsp {

// The system page's switch pairs (volume per mode, panel lock, independent
// left and right) and the input source with the label it names.
class SystemSettings {
public:
    // `language` is the console's; `relinked` selects the view again after
    // the channels were linked.
    SystemSettings(ParameterModel& model, const ControlBindings& bindings, ValuePresenter& values,
                   const Language& language, std::function<void()> relinked);

    // The user pressed one button of a switch pair.
    void switchPairClicked(BitmapButton* button);
    // The user chose another input source: its own gain and label show.
    void inputSourceChanged(const ComboBox* box);

    // The switch pairs show the stored values, stored again as 0 or 1.
    void showSwitchPairs();
    // The source list (up to the box's highest source, in the console
    // language) with the stored source chosen.
    void showInputSources();
    // The input label names the chosen source's volume.
    void showInputLabel();

private:
    // Both buttons of `button`'s option pair show its value (its state),
    // which is returned.
    int showOptionPair(const BitmapButton* button);
    // Shows `stored`, as 0 or 1, on `pair` and stores it unsent in `slot`.
    void applyOptionPair(const WindowControls::OptionPair& pair, Tag slot, int stored);
    void showSourceLabel(int source);
    const WindowControls& controls() const { return bindings_.controls(); }

    ParameterModel& model_;
    const ControlBindings& bindings_;
    ValuePresenter& values_;
    const Language& language_;
    std::function<void()> relinked_;
};

} // namespace kdsp
