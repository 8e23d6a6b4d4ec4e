#pragma once

#include "model/bilingual.h"

class QWidget;

namespace kdsp {

class MainWindow;

// Shows every caption of the window in `language`, coming from the other
// one: bilingual controls swap their two captions, the delete menus swap
// text and data, bitmap buttons take their texts from a table, and the
// link button names the command it gives (`linkConnected`: disconnect).
void ShowWindowIn(MainWindow& window, Language language, bool linkConnected);
// Shows a sheet built in Chinese, as the builders build, in `language`.
void ShowSheetIn(QWidget& sheet, Language language);

} // namespace kdsp
