#pragma once

#include "cli/box_config.h"

#include <QByteArray>
#include <filesystem>
#include <optional>
#include <string>

namespace kdsp::serve {

// The config folder's serve-token, beside config.toml; nothing when no
// config folder can be told.
std::optional<std::filesystem::path> DefaultTokenPath(const cli::Environment& env);

// The token kept in `file`, made (256 random bits as hex, readable only by
// the user) when there is none yet. Nothing, with "FILE: why" in `error`,
// when it can be neither read nor made.
std::optional<QByteArray> LoadOrCreateToken(const std::filesystem::path& file, std::string& error);

} // namespace kdsp::serve
