/*
 * Installs Qt's Chinese translator while the language is Chinese and removes it otherwise; the
 * destructor returns to English, so no destroyed translator stays installed.
 */
#include "app/desktop/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace kdsp {

QtTranslations::~QtTranslations() {
    follow(Language::English);
}

void QtTranslations::follow(Language language) {
    const bool chinese = language == Language::Chinese;
    if (chinese == installed_)
        return;
    if (!chinese) {
        QCoreApplication::removeTranslator(&chinese_);
        installed_ = false;
        return;
    }
    // Loads only once; a missing catalogue leaves Qt's English texts.
    if (chinese_.isEmpty() && !chinese_.load(QStringLiteral("qtbase_zh_CN"),
                                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    installed_ = QCoreApplication::installTranslator(&chinese_);
}

} // namespace kdsp
