#pragma once

#include "app/binding/control_bindings.h"
#include "app/binding/value_presenter.h"
#include "app/controls/curve_colours.h"
#include "model/parameter_model.h"

#include <QColor>
#include <array>

namespace kdsp {

// The mode of the outputs and what it greys: the automatic / manual and
// sing / disco buttons, the output section's controls, the equaliser-pass
// and EQ Reset buttons, and the colour the curves are drawn in.
class OutputSection {
public:
    OutputSection(ParameterModel& model, const ControlBindings& bindings, ValuePresenter& values);

    bool manual() const { return manual_; }
    QColor curveColour() const { return curveColour_; }
    int eqPassState(int page) const { return eqPassState_[static_cast<std::size_t>(page)]; }

    // The user chose automatic or manual mode with `button`.
    void autoManualClicked(const BitmapButton* button);
    // The stored mode shows; it is stored again as 0 or 1, unsent.
    void showManual(bool manual);
    // The mode buttons show `button` chosen; 1 disco, else 0.
    int selectOutputMode(const BitmapButton* button);

    // The user flipped the equaliser-pass button.
    void eqPassClicked();
    // The pass button stands for view page `page`'s pass slot and shows it.
    void showEqPass(int page);

    // Greys the output section in automatic mode.
    void setOutputEditing(bool enabled);
    // Grey curves stand for the outputs in automatic mode.
    void updateCurveColour();

private:
    int chooseAutoManual(const BitmapButton* button);
    void showPass(int page, int value);
    void updateEqResetButton();
    const WindowControls& controls() const { return bindings_.controls(); }

    ParameterModel& model_;
    const ControlBindings& bindings_;
    ValuePresenter& values_;
    bool manual_ = true;
    QColor curveColour_ = CurveColour();
    std::array<int, PageCount> eqPassState_{};
};

} // namespace kdsp
