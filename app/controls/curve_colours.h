#pragma once

#include <QColor>

namespace kdsp {

// The response curve in orange; grey while the output page follows its
// automatic settings and cannot be edited. Point markers share the orange.
inline QColor CurveColour(bool grey = false) {
    return grey ? QColor(172, 172, 172) : QColor(255, 102, 0);
}

} // namespace kdsp
