#pragma once

#include <QRect>
#include <QSize>

class QSettings;
class QWidget;

namespace kdsp {

// Where the window opens on a screen whose work area is `available`:
// `wanted` where it fits, shrunk to the work area but never below
// `minimum`, centred, with its top left corner (title bar, frame) never
// off the work area.
QRect FittedGeometry(QSize wanted, QSize minimum, QRect available);

// The window's size, place and maximised state between runs, kept in
// `settings`. Restoring returns false where nothing was kept (or what was
// kept is unreadable); the window is then fitted to its screen. A place
// kept on a screen that is gone is moved onto the present one.
bool RestorePlacement(QWidget& window, const QSettings& settings);
void SavePlacement(const QWidget& window, QSettings& settings);
// Size and place for a first run: the window's present size, fitted.
void FitToScreen(QWidget& window);

} // namespace kdsp
