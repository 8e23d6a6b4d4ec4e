#pragma once

#include "app/controls/control.h"

#include <QLabel>

namespace kdsp {

// A caption in the console language; the other language is its other
// caption.
class PlainLabel : public QLabel, public Control {
    Q_OBJECT
public:
    explicit PlainLabel(QWidget* parent = nullptr);

    ControlKind kind() const override { return ControlKind::PlainLabel; }
    QWidget* asWidget() override { return this; }
    QString caption() const override { return text(); }
    void setCaption(const QString& caption) override { setText(caption); }

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// Band numbers, band-type letters, value read-outs and the title. A
// clickable one takes the mouse; any other lets a press through to the
// window, which drags it.
class StyledLabel : public QLabel, public Control {
    Q_OBJECT
public:
    explicit StyledLabel(QWidget* parent = nullptr);

    ControlKind kind() const override { return ControlKind::StyledLabel; }
    QWidget* asWidget() override { return this; }
    QString caption() const override { return text(); }
    void setCaption(const QString& caption) override { setText(caption); }

    void setClickable(bool clickable) { clickable_ = clickable; }

    // The selected band-type letter: white ground, grey text; the others
    // grey ground, white text.
    void setHighlighted(bool highlighted);
    bool highlighted() const { return highlighted_; }
    // A band number label shows its band chosen by being opaque.
    void setOpaque(bool opaque);
    bool opaque() const { return opaque_; }

    // A band-type letter: the type it stands for, 0..3 as in the type box.
    int bandType() const { return bandType_; }
    void setBandType(int type) { bandType_ = type; }
    // A band number label: the frequency slot its strip's first band would
    // have on the page in its tag, so that caption - 1 bands on lies its own.
    int firstFrequencySlot() const { return firstFrequencySlot_; }
    void setFirstFrequencySlot(int slot) { firstFrequencySlot_ = slot; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool clickable_ = false;
    bool highlighted_ = false;
    bool opaque_ = false;
    int bandType_ = 0;
    int firstFrequencySlot_ = 0;
};

// The read-out beside a track bar, written in its value kind.
class StatusPane : public QLabel, public Control {
    Q_OBJECT
public:
    explicit StatusPane(QWidget* parent = nullptr);

    ControlKind kind() const override { return ControlKind::StatusPane; }
    QWidget* asWidget() override { return this; }
    QString caption() const override { return text(); }
    void setCaption(const QString& caption) override { setText(caption); }
};

// A small picture that can be dragged: the graph's band points and the
// volume markers. Its tag is its index or its address.
class MarkerImage : public QLabel, public Control {
    Q_OBJECT
public:
    explicit MarkerImage(QWidget* parent = nullptr);

    ControlKind kind() const override { return ControlKind::MarkerImage; }
    QWidget* asWidget() override { return this; }
};

} // namespace kdsp
