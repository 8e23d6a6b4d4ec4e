#pragma once

#include "app/controls/buttons.h"
#include "app/controls/control_looks.h"
#include "app/controls/inputs.h"
#include "app/controls/labels.h"
#include "model/page_catalogue.h"

#include <QObject>
#include <QSignalBlocker>
#include <array>

namespace kdsp {

// The widget kinds a parameter is bound to.
enum class BindingKind {
    Bar,         // a track bar with its read-out
    Choice,      // a list box, with the letters or buttons that show its choice
    Edit,        // a numeric edit, with the bar that moves with it
    TwoState,    // a phase or mute button
    TypeLetters, // the band-type letters beside a band's type box
    Triggers,    // the buttons that set a dynamic equaliser's trigger
};

// One control bound to a view slot. `apply` puts a stored value into it
// with its signals blocked, so no user handler runs and nothing is
// committed; `onCommitted` runs a handler on the user's change, which
// commits it through the console.
class ControlBinding {
public:
    virtual ~ControlBinding() = default;
    ControlBinding(const ControlBinding&) = delete;
    ControlBinding& operator=(const ControlBinding&) = delete;

    BindingKind kind() const { return kind_; }
    // The control that carries the binding's tag.
    virtual Control& control() const = 0;
    virtual void apply(int value) = 0;

    // The view tag the binding was last bound to; its controls carry it.
    Tag tag() const { return tag_; }
    void setTag(Tag tag);

    // The binding as its own class, or nullptr when it is of another kind.
    template <class B> B* as() { return kind_ == B::Kind ? static_cast<B*>(this) : nullptr; }
    template <class B> const B* as() const {
        return kind_ == B::Kind ? static_cast<const B*>(this) : nullptr;
    }

protected:
    explicit ControlBinding(BindingKind kind) : kind_(kind) {}
    // Gives the control, and the controls beside it, the tag.
    virtual void tagControls(Tag tag) { control().setTag(tag); }

private:
    BindingKind kind_;
    Tag tag_ = 0;
};

class BarBinding : public ControlBinding {
public:
    static constexpr BindingKind Kind = BindingKind::Bar;
    // `readout` shows the value as text; it may be nullptr.
    BarBinding(TrackBar& bar, StatusPane* readout)
        : ControlBinding(Kind), bar_(bar), readout_(readout) {}

    TrackBar& bar() const { return bar_; }
    StatusPane* readout() const { return readout_; }
    Control& control() const override { return bar_; }
    void apply(int value) override;
    template <class F> void onCommitted(QObject* context, F handler) {
        QObject::connect(&bar_, &TrackBar::positionChanged, context, std::move(handler));
    }

private:
    void tagControls(Tag tag) override;

    TrackBar& bar_;
    StatusPane* readout_;
};

class ChoiceBinding : public ControlBinding {
public:
    static constexpr BindingKind Kind = BindingKind::Choice;
    // `choices` are the letters or buttons beside the box that show its
    // choice, or nullptr.
    ChoiceBinding(ComboBox& box, ControlBinding* choices)
        : ControlBinding(Kind), box_(box), choices_(choices) {}

    ComboBox& box() const { return box_; }
    ControlBinding* choices() const { return choices_; }
    Control& control() const override { return box_; }
    // The box's index; the letters or buttons follow it.
    void apply(int value) override;
    // The letters or buttons show the box's choice.
    void showChoice();
    template <class F> void onCommitted(QObject* context, F handler) {
        QObject::connect(&box_, &ComboBox::userChanged, context, std::move(handler));
    }

private:
    void tagControls(Tag tag) override;

    ComboBox& box_;
    ControlBinding* choices_;
};

class EditBinding : public ControlBinding {
public:
    static constexpr BindingKind Kind = BindingKind::Edit;
    // `gainBar` moves with the edit and `readout` shows its value
    // elsewhere; either may be nullptr.
    EditBinding(Edit& edit, TrackBar* gainBar, Edit* readout)
        : ControlBinding(Kind), edit_(edit), gainBar_(gainBar), readout_(readout) {}

    Edit& edit() const { return edit_; }
    TrackBar* gainBar() const { return gainBar_; }
    Edit* readout() const { return readout_; }
    // A read-out built after the edit; it takes the edit's tag.
    void setReadout(Edit* readout);
    Control& control() const override { return edit_; }
    // The bar beside the edit; the edit's text is written by the
    // console's ValuePresenter, which knows how the value is ranged.
    void apply(int value) override;
    // Clicking the edit chooses it; its typed text is committed by the
    // console's EditInput.
    template <class F> void onCommitted(QObject* context, F handler) {
        QObject::connect(&edit_, &Edit::clicked, context, std::move(handler));
    }
    // The user moved the gain bar beside the edit.
    template <class F> void onBarMoved(QObject* context, F handler) {
        if (gainBar_ != nullptr)
            QObject::connect(gainBar_, &TrackBar::positionChanged, context, std::move(handler));
    }

private:
    void tagControls(Tag tag) override;

    Edit& edit_;
    TrackBar* gainBar_;
    Edit* readout_;
};

class TwoStateBinding : public ControlBinding {
public:
    static constexpr BindingKind Kind = BindingKind::TwoState;
    // A phase button shows its value by `phaseFaces`; nullptr for the rest.
    TwoStateBinding(BitmapButton& button, const PhaseFaces* phaseFaces)
        : ControlBinding(Kind), button_(button), phaseFaces_(phaseFaces) {}

    BitmapButton& button() const { return button_; }
    bool isPhase() const { return phaseFaces_ != nullptr; }
    Control& control() const override { return button_; }
    // Any value but 0 shows as 1.
    void apply(int value) override;
    // The user's click: the button flips; returns its new value.
    int toggle();
    template <class F> void onCommitted(QObject* context, F handler) {
        QObject::connect(&button_, &QPushButton::clicked, context, std::move(handler));
    }

private:
    BitmapButton& button_;
    const PhaseFaces* phaseFaces_;
};

// The letters BY, P, LS, HS beside a band's type box; letter i stands for
// type i.
class TypeLetterBinding : public ControlBinding {
public:
    static constexpr BindingKind Kind = BindingKind::TypeLetters;
    explicit TypeLetterBinding(std::array<StyledLabel*, 4> letters);

    const std::array<StyledLabel*, 4>& letters() const { return letters_; }
    Control& control() const override { return *letters_[0]; }
    // Highlights the letter of the type; types past the last take the last.
    void apply(int value) override;
    // The user clicked a letter: `handler(type)`.
    template <class F> void onCommitted(QObject* context, F handler) {
        for (StyledLabel* letter : letters_)
            QObject::connect(letter, &StyledLabel::clicked, context,
                             [letter, handler] { handler(letter->bandType()); });
    }

private:
    void tagControls(Tag tag) override;

    std::array<StyledLabel*, 4> letters_;
};

// Off, below and above: the buttons of a dynamic equaliser's trigger. They
// keep their own tags 0..2, the trigger each stands for.
class TriggerBinding : public ControlBinding {
public:
    static constexpr BindingKind Kind = BindingKind::Triggers;
    explicit TriggerBinding(std::array<BitmapButton*, 3> buttons);

    const std::array<BitmapButton*, 3>& buttons() const { return buttons_; }
    Control& control() const override { return *buttons_[0]; }
    // Presses the button of the trigger; values past the last take the last.
    void apply(int value) override;
    // The user clicked a button: `handler(trigger)`.
    template <class F> void onCommitted(QObject* context, F handler) {
        for (BitmapButton* button : buttons_)
            QObject::connect(button, &QPushButton::clicked, context,
                             [button, handler] { handler(button->tag()); });
    }

private:
    void tagControls(Tag) override {}

    std::array<BitmapButton*, 3> buttons_;
};

} // namespace kdsp
