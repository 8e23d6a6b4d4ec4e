#pragma once

#include <QString>

class QWidget;

namespace kdsp {

// The manual F1 opens is the README: its console section describes the
// window, the files and the keys, and it opens in any desktop's text viewer
// or browser, where a man page needs a help browser that many desktops
// lack. Installed it is share/doc/kdsp/README.md beside the program's bin
// folder; a portable install keeps it beside the program. Empty when
// neither is there.
QString FindManual(const QString& programFolder);

// Opens the manual with the desktop's viewer for it, or says where the
// manual is to be found.
void OpenManual(QWidget* parent, const QString& programFolder, bool chinese);

} // namespace kdsp
