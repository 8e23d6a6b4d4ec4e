#pragma once

#include "model/bilingual.h"

#include <string_view>

namespace kdsp {

class Control;

// Puts `language`'s text into `control`'s caption and the other one into its
// other caption, where the language switch finds it.
void ShowBilingual(Control* control, Language language, std::string_view chinese,
                   std::string_view english);
void ShowBilingual(Control* control, Language language, const Bilingual& text);

} // namespace kdsp
