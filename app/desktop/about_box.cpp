/*
 * Builds the About box's HTML in Chinese or English and shows it in a message box. The text
 * carries the version, the compiler named by its predefined macros, and the Qt version built
 * against beside the one running.
 */
#include "app/desktop/about_box.h"

#include "kdsp/version.h"

#include <QMessageBox>
#include <QtGlobal>

namespace kdsp {

namespace {

// Chosen at compile time. Clang is tested first because Clang also defines __GNUC__; any other
// compiler is named only as C++.
QString compiler() {
#if defined(__clang__)
    return QStringLiteral("Clang " __clang_version__);
#elif defined(__GNUC__)
    return QStringLiteral("GCC " __VERSION__);
#else
    return QStringLiteral("C++");
#endif
}

} // namespace

QString AboutText(Language language) {
    const bool chinese = language == Language::Chinese;
    const QString version = QString::fromUtf8(VersionText);
    const QString qtBuilt = QStringLiteral(QT_VERSION_STR);
    const QString qtRunning = QString::fromLatin1(qVersion());
    // The version and compiler strings are HTML-escaped because they go into rich text; the two Qt
    // versions are inserted unescaped.
    if (chinese)
        return QStringLiteral("<h3>卡拉OK数字音频处理器控制台</h3>"
                              "<p>版本 %1</p>"
                              "<p>构建：%2，Qt %3（运行于 Qt %4）</p>"
                              "<p>许可：作者尚未选定许可证，保留所有权利。</p>")
            .arg(version.toHtmlEscaped(), compiler().toHtmlEscaped(), qtBuilt, qtRunning);
    return QStringLiteral("<h3>KaraoKe DSP Console</h3>"
                          "<p>Version %1</p>"
                          "<p>Built with %2 and Qt %3 (running on Qt %4)</p>"
                          "<p>Licence: none granted yet; all rights reserved by the "
                          "kdsp developers.</p>")
        .arg(version.toHtmlEscaped(), compiler().toHtmlEscaped(), qtBuilt, qtRunning);
}

// The title follows the same language as the text.
void ShowAbout(QWidget* parent, Language language) {
    QMessageBox::about(
        parent, language == Language::Chinese ? QStringLiteral("关于") : QStringLiteral("About"),
        AboutText(language));
}

} // namespace kdsp
