#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace kdsp {

using EnvironmentLookup = std::function<QByteArray(const char* name)>;

// Why Qt could not open a window for these arguments in this environment,
// in one line, or empty when it can. Qt aborts without a usable display, so
// this is asked before the QApplication exists. Only the X11 and Wayland
// defaults are judged; a platform chosen by -platform or QT_QPA_PLATFORM
// other than xcb is taken as meant.
QString MissingDisplay(const QStringList& arguments, const EnvironmentLookup& environment);

// True when the arguments ask only for the help or the version, which need
// no window.
bool AsksForHelpOrVersion(const QStringList& arguments);

} // namespace kdsp
