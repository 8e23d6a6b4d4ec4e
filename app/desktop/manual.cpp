/*
 * Looks for the README first in the installed doc folder relative to the program folder, then
 * beside the program. It opens the file with the desktop's viewer, or else shows a bilingual note
 * on where the manual can be found.
 */
#include "app/desktop/manual.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace kdsp {

QString FindManual(const QString& programFolder) {
    const QDir program(programFolder);
    // The installed place is tried first; canonicalFilePath resolves the "..". Only a regular file
    // counts, and the result is empty if neither place has one.
    for (const QString& place :
         {QStringLiteral("../share/doc/kdsp/README.md"), QStringLiteral("README.md")}) {
        const QFileInfo file(program.filePath(place));
        if (file.isFile())
            return file.canonicalFilePath();
    }
    return {};
}

void OpenManual(QWidget* parent, const QString& programFolder, bool chinese) {
    const QString manual = FindManual(programFolder);
    // The note is also shown when a manual is found but the desktop fails to open it.
    if (!manual.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        return;
    QMessageBox::information(
        parent, chinese ? QStringLiteral("手册") : QStringLiteral("Manual"),
        chinese
            ? QStringLiteral("未找到手册。请参阅源代码中的 README.md，或运行 man kdsp-console。")
            : QStringLiteral("The manual is not installed here: see README.md in the "
                             "source, or run man kdsp-console."));
}

} // namespace kdsp
