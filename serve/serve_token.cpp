/*
 * Finds and keeps the daemon's access token. DefaultTokenPath places it beside the config file.
 * LoadOrCreateToken reads an existing file, or else draws 32 random bytes from the system
 * generator and writes them as lowercase hex plus a newline into a new file that only its owner
 * may read or write. A file holding anything else is refused, not replaced.
 */
#include "serve/serve_token.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <array>

namespace kdsp::serve {

namespace {

constexpr int TokenBytes = 32;

QString qpath(const std::filesystem::path& file) {
    return QString::fromStdString(file.string());
}

// Accepts exactly 64 lowercase hex characters, the form LoadOrCreateToken writes; uppercase
// letters fail.
bool isToken(const QByteArray& text) {
    if (text.size() != 2 * TokenBytes)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

std::optional<std::filesystem::path> DefaultTokenPath(const cli::Environment& env) {
    const auto config = cli::BoxConfigPath(env);
    if (!config)
        return std::nullopt;
    return config->parent_path() / "serve-token";
}

std::optional<QByteArray> LoadOrCreateToken(const std::filesystem::path& file, std::string& error) {
    QFile existing(qpath(file));
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            error = file.string() + ": " + existing.errorString().toStdString();
            return std::nullopt;
        }
        // At most 128 bytes are read, so a huge file is never read whole; trimmed drops the
        // trailing newline, while any further text still fails isToken.
        const QByteArray token = existing.read(4 * TokenBytes).trimmed();
        if (!isToken(token)) {
            error = file.string() + ": not a token; remove it to have a new one made";
            return std::nullopt;
        }
        return token;
    }
    // Eight 32-bit words fill the 32 bytes, and toHex doubles them to 64 characters.
    std::array<quint32, TokenBytes / 4> random{};
    QRandomGenerator::system()->generate(random.begin(), random.end());
    const QByteArray token =
        QByteArray(reinterpret_cast<const char*>(random.data()), TokenBytes).toHex();
    if (!QDir().mkpath(QFileInfo(qpath(file)).absolutePath())) {
        error = file.string() + ": cannot make its folder";
        return std::nullopt;
    }
    // Made readable by the user alone from the start; never over a file
    // that appeared meanwhile.
    QFile out(qpath(file));
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        out.write(token + '\n') < 0 || !out.flush()) {
        error = file.string() + ": " + out.errorString().toStdString();
        return std::nullopt;
    }
    return token;
}

} // namespace kdsp::serve
