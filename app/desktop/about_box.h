#pragma once

#include "model/bilingual.h"

#include <QString>

class QWidget;

namespace kdsp {

// The About box's text: version (with the build's `git describe` where it
// has one), the compiler and the Qt versions built against and running,
// and the licence.
QString AboutText(Language language);

void ShowAbout(QWidget* parent, Language language);

} // namespace kdsp
