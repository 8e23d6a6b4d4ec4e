/*
 * Puts one language's text in a control's visible caption and keeps the other language's text in
 * its other caption.
 */
#include "app/controls/bilingual_caption.h"

#include "app/controls/control.h"
#include "app/qt_text.h"

namespace kdsp {

void ShowBilingual(Control* control, Language language, std::string_view chinese,
                   std::string_view english) {
    // Any language but Chinese shows the English text.
    const bool inChinese = language == Language::Chinese;
    control->setCaption(QtText(inChinese ? chinese : english));
    control->setOtherCaption(QtText(inChinese ? english : chinese));
}

void ShowBilingual(Control* control, Language language, const Bilingual& text) {
    ShowBilingual(control, language, text.chinese, text.english);
}

} // namespace kdsp
