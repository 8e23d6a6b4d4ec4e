#pragma once

#include "model/bilingual.h"

#include <string_view>

namespace kdsp {

class Control;
class MainWindow;

// Puts `language`'s text into `control`'s caption and the other one into its
// other caption, where the language switch finds it.
void ShowBilingual(Control* control, Language language, std::string_view chinese,
                   std::string_view english);

// Shows every caption of the window in `language`, coming from the other
// one: bilingual controls swap their two captions, the delete menus swap
// text and data, bitmap buttons take their texts from a table, and the
// link button names the command it gives (`linkConnected`: disconnect).
void ShowWindowIn(MainWindow& window, Language language, bool linkConnected);

} // namespace kdsp
