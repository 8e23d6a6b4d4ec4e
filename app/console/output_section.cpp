#include "app/console/output_section.h"

#include "app/console/control_looks.h"

namespace kdsp {

namespace {

using Look = BitmapButton::Look;

constexpr Tag ManualSlot = makeTag(PageMusic, 85);

} // namespace

OutputSection::OutputSection(ParameterModel& model, const ControlBindings& bindings,
                             ValuePresenter& values)
    : model_(model), bindings_(bindings), values_(values) {}

int OutputSection::chooseAutoManual(const BitmapButton* button) {
    const bool manual = button == find<BitmapButton>("ManulModeBtn");
    find<BitmapButton>("ManulModeBtn")->setLook(manual ? Look::Down : Look::Dim);
    find<BitmapButton>("AutoModeBtn")->setLook(manual ? Look::Dim : Look::Down);
    manual_ = manual;
    setOutputEditing(manual_);
    updateCurveColour();
    return manual ? 1 : 0;
}

void OutputSection::autoManualClicked(const BitmapButton* button) {
    model_.commitValue(ManualSlot, chooseAutoManual(button));
}

void OutputSection::showManual(bool manual) {
    values_.storeUnsent(
        ManualSlot, chooseAutoManual(find<BitmapButton>(manual ? "ManulModeBtn" : "AutoModeBtn")));
}

int OutputSection::selectOutputMode(const BitmapButton* button) {
    PressInGroup(bindings_.outputModeButtons, button);
    return button == bindings_.outputModeButtons[1] ? 1 : 0;
}

void OutputSection::updateCurveColour() {
    const bool grey = !manual_ && model_.selection().CurrentView / 256 == PageMain;
    curveColour_ = CurveColour(grey);
}

void OutputSection::showPass(int page, int value) {
    auto* pass = find<BitmapButton>(EqPassButtonName.data());
    ShowTwoState(pass, value);
    eqPassState_[static_cast<std::size_t>(page)] = value;
    find<StyledLabel>("EQPassLabel")->setVisible(value != 0);
}

void OutputSection::eqPassClicked() {
    auto* button = find<BitmapButton>(EqPassButtonName.data());
    const int value = button->hint() == QLatin1String("1") ? 0 : 1;
    showPass(std::clamp(pageOf(button->tag()), 0, PageCount - 1), value);
    model_.commitValue(button->tag(), value);
    updateEqResetButton();
}

void OutputSection::showEqPass(int page) {
    // The dynamic equaliser and the auxiliary page have no pass slot.
    auto* pass = find<BitmapButton>(EqPassButtonName.data());
    pass->setTag(makeTag(page, FirstBandSlot[static_cast<std::size_t>(page)] - 1));
    const bool none = page == PageDeq || page == PageAux;
    showPass(page, !none && model_.viewValues().value(pass->tag()) != 0 ? 1 : 0);
}

void OutputSection::setOutputEditing(bool enabled) {
    for (int slot = 0; slot <= 70; ++slot) {
        const Tag tag = makeTag(PageMain, slot);
        for (Control* control : {bindings_.control(tag), bindings_.companion(tag, 0)}) {
            if (control != nullptr && control->kind() == ControlKind::TrackBar)
                control->asWidget()->setEnabled(enabled);
        }
    }
    for (const char* name : {"AutoModeBtn", "SingModeBtn", "DiscoModeBtn", "MainLmuteBtn",
                             "MainRmuteBtn", "MainRdelayBar", "AdvGroupBox6", "OutLimiteGroup",
                             "OutLHPGroup", "AdvGroupBox21", "MainPanScrollBar"})
        bindings_.byName(QString::fromLatin1(name))->asWidget()->setEnabled(enabled);
    auto* copy = find<GroupBox>("CopyGrop");
    auto* pass = find<GroupBox>("EQPassGrop");
    if (model_.selection().CurrentViewPage >= PageMain) {
        copy->setEnabled(enabled);
        pass->setEnabled(enabled);
    }
    updateEqResetButton();
}

void OutputSection::updateEqResetButton() {
    auto* passButton = find<BitmapButton>(EqPassButtonName.data());
    const int passPage = std::clamp(pageOf(passButton->tag()), 0, PageCount - 1);
    find<BitmapButton>("EQResetBtn")
        ->setEnabled(eqPassState_[static_cast<std::size_t>(passPage)] == 0 &&
                     // Only a greyed output section counts, not the editing
                     // areas closed while a download runs.
                     !find<GroupBox>("EQPassGrop")->testAttribute(Qt::WA_ForceDisabled));
}

} // namespace kdsp
