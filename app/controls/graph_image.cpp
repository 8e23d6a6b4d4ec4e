/*
 * Paints a caller-owned image at the widget's top-left corner, or falls back to MarkerImage's own
 * painting when the image is missing or null. It emits resized after each resize and on a screen
 * change, so the owner can redraw the image for the new size.
 */
#include "app/controls/graph_image.h"

#include <QEvent>
#include <QImage>
#include <QPainter>

namespace kdsp {

GraphImage::GraphImage(QWidget* parent) : MarkerImage(parent) {}

void GraphImage::setPicture(const QImage* picture) {
    picture_ = picture;
    update();
}

void GraphImage::paintEvent(QPaintEvent* event) {
    if (picture_ == nullptr || picture_->isNull()) {
        MarkerImage::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, *picture_);
}

bool GraphImage::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal)
        emit resized();
    return MarkerImage::event(event);
}

void GraphImage::resizeEvent(QResizeEvent* event) {
    MarkerImage::resizeEvent(event);
    emit resized();
}

} // namespace kdsp
