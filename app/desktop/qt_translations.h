#pragma once

#include "model/bilingual.h"

#include <QTranslator>

namespace kdsp {

// Qt's own Chinese texts (file dialogs, standard buttons, the edits'
// context menus) while the console speaks Chinese. Where Qt's translations
// are not installed Qt keeps its English texts.
class QtTranslations {
public:
    QtTranslations() = default;
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    void follow(Language language);
    bool chineseLoaded() const { return installed_; }

private:
    QTranslator chinese_;
    bool installed_ = false;
};

} // namespace kdsp
