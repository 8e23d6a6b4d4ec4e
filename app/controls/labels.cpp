/*
 * Small label controls that report mouse actions as signals. AsControl recovers the Control side
 * of a widget and gives null when the object is not one. The StyledLabel setters store a look as a
 * dynamic property and call Repolish only when the value really changes.
 */
#include "app/controls/labels.h"

#include <QMouseEvent>
#include <QStyle>

namespace kdsp {

Control* AsControl(QObject* object) {
    return dynamic_cast<Control*>(object);
}

// Unpolishing and then polishing makes the style sheet read the dynamic properties again; without
// it a changed property would not change the look.
void Repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

PlainLabel::PlainLabel(QWidget* parent) : QLabel(parent) {}

// The signal goes out before QLabel handles the double click.
void PlainLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

// The look properties are there from the start, so that showing the look
// a label already has costs no second pass of the style sheet.
StyledLabel::StyledLabel(QWidget* parent) : QLabel(parent) {
    setProperty("highlighted", false);
    setProperty("opaque", false);
}

void StyledLabel::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    setProperty("highlighted", highlighted);
    Repolish(this);
}

void StyledLabel::setOpaque(bool opaque) {
    if (opaque_ == opaque)
        return;
    opaque_ = opaque;
    setProperty("opaque", opaque);
    Repolish(this);
}

// A clickable label accepts the press, so the release comes back to it; otherwise QLabel's
// handling lets the press go on to the parent.
void StyledLabel::mousePressEvent(QMouseEvent* event) {
    if (clickable_)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void StyledLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts only when the left button is released inside the label, so dragging off first
    // cancels it.
    if (clickable_ && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

StatusPane::StatusPane(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

MarkerImage::MarkerImage(QWidget* parent) : QLabel(parent) {}

} // namespace kdsp
