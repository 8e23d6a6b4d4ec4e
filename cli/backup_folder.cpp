/*
 * Checks that a backup can be written by optionally creating the folder, confirming it is a
 * directory and opening a temporary probe file in it.
 */
#include "cli/backup_folder.h"

#include <QTemporaryFile>

namespace kdsp::cli {

std::optional<std::string> UnwritableFolder(const std::filesystem::path& folder, bool create) {
    std::error_code failed;
    if (create)
        std::filesystem::create_directories(folder, failed);
    if (failed)
        return failed.message();
    if (!std::filesystem::is_directory(folder, failed))
        return std::filesystem::exists(folder, failed) ? "not a folder" : "no such folder";
    // QTemporaryFile fills in the X's with a unique suffix and removes the file when probe is
    // destroyed.
    QTemporaryFile probe(QString::fromStdString((folder / ".kdsp-probe-XXXXXX").string()));
    if (!probe.open())
        return probe.errorString().toStdString();
    return std::nullopt;
}

} // namespace kdsp::cli
