#pragma once

#include "model/bilingual.h"
#include "model/parameter_catalogue.h"

#include <QString>

class QWidget;

namespace kdsp {

// What a control's tooltip says of the parameter it edits: its caption, its
// range with units, the catalogue's note where the range depends on more
// than the slot (English only), and its catalogue name, the one the
// command-line tool and readable presets use.
QString ParameterTooltip(const Parameter& parameter, Language language);

// Gives every control under `window` that edits a catalogued parameter its
// tooltip in `language`.
void SetParameterTooltips(QWidget& window, Language language);

} // namespace kdsp
