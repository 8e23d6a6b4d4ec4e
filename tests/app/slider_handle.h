#pragma once

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>

namespace kdsp::test {

// The x, in `ancestor`'s pixels, of the centre of the handle `slider`
// draws at its present value, as the style places it.
inline int DrawnHandleCentre(const QSlider& slider, const QWidget& ancestor) {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.value();
    option.sliderValue = slider.value();
    option.subControls = QStyle::SC_All;
    const QRect handle = slider.style()->subControlRect(QStyle::CC_Slider, &option,
                                                        QStyle::SC_SliderHandle, &slider);
    return slider.mapTo(&ancestor, handle.center()).x();
}

// The x, in `ancestor`'s pixels, of the centre of `widget`.
inline int CentreX(const QWidget& widget, const QWidget& ancestor) {
    return widget.mapTo(&ancestor, QPoint(widget.width() / 2, 0)).x();
}

} // namespace kdsp::test
