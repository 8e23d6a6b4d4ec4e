#pragma once

#include "app/controls/control.h"

#include <QBasicTimer>
#include <QIcon>
#include <QPushButton>
#include <QToolButton>

namespace kdsp {

class Button : public QPushButton, public Control {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr);

    ControlKind kind() const override { return ControlKind::Button; }
    QWidget* asWidget() override { return this; }
    QString caption() const override { return text(); }
    void setCaption(const QString& caption) override { setText(caption); }
};

// A button drawn in one of three looks. Two-state buttons (phase, mute,
// the equaliser pass, the option pairs) keep their value, 0 or 1, and show
// it by their look or by their pictures.
class BitmapButton : public QPushButton, public Control {
    Q_OBJECT
public:
    enum class Look { Up, Down, Dim };

    explicit BitmapButton(QWidget* parent = nullptr);

    ControlKind kind() const override { return ControlKind::BitmapButton; }
    QWidget* asWidget() override { return this; }
    QString caption() const override { return text(); }
    void setCaption(const QString& caption) override { setText(caption); }

    void setLook(Look look);
    Look look() const { return look_; }

    // The pictures for the up and the down look; a button with pictures
    // shows the one of its look instead of a coloured face.
    void setPictures(const QIcon& up, const QIcon& down);
    const QIcon& upPicture() const { return up_; }
    const QIcon& downPicture() const { return down_; }

    // A phase button shows its value by picture alone.
    void setPhaseButton(bool phase) { phase_ = phase; }
    bool isPhaseButton() const { return phase_; }

    int state() const { return state_; }
    void setState(int state) { state_ = state; }

private:
    Look look_ = Look::Up;
    int state_ = 0;
    QIcon up_;
    QIcon down_;
    bool phase_ = false;
};

// The page tabs, the sub-tabs and the language button. A selected tab shows
// white text on the pressed face, the others orange text.
class ToolButton : public QToolButton, public Control {
    Q_OBJECT
public:
    explicit ToolButton(QWidget* parent = nullptr);

    ControlKind kind() const override { return ControlKind::ToolButton; }
    QWidget* asWidget() override { return this; }
    QString caption() const override { return text(); }
    void setCaption(const QString& caption) override { setText(caption); }

    void setSelectedLook(bool selected);
    bool selectedLook() const { return selected_; }

private:
    bool selected_ = false;
};

// A pair of arrows that steps the control bound to its tag: up and down, or
// right and left beside each other. One widget draws both as tool buttons
// of the style and tells them apart by where the pointer is. Each arrow
// acts as an auto-repeating tool button: it steps when released over it,
// and while held on it steps again after a delay, then at an interval. It
// takes no focus and leaves the wheel to the sheet it sits on.
class SpinButtons : public QWidget, public Control {
    Q_OBJECT
public:
    enum class Arrow { None, Up, Down };

    // As QAbstractButton's auto repeat.
    static constexpr int RepeatDelayMs = 300;
    static constexpr int RepeatIntervalMs = 100;

    explicit SpinButtons(QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Vertical);

    ControlKind kind() const override { return ControlKind::SpinButtons; }
    QWidget* asWidget() override { return this; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    Qt::Orientation orientation() const { return orientation_; }
    // Where each arrow is drawn and takes the pointer, in the widget.
    QRect arrowRect(Arrow arrow) const;
    Arrow arrowAt(QPoint point) const;
    // The arrow held down and shown pushed, or None.
    Arrow pushedArrow() const { return pushed_ ? held_ : Arrow::None; }

    // Steps as a click on `arrow` does.
    void click(Arrow arrow);

signals:
    void upClicked();   // up or right
    void downClicked(); // down or left

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setPushed(bool pushed);
    void letGo();
    void setHovered(Arrow arrow);

    Qt::Orientation orientation_;
    Arrow held_ = Arrow::None; // the arrow the left button went down on
    bool pushed_ = false;      // held_ is down: the pointer is on it
    Arrow hovered_ = Arrow::None;
    QBasicTimer repeat_;
};

} // namespace kdsp
