#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kdsp::cli {

// Whether backups can be written into `folder`, found out before any box is
// linked so a download is never wasted: a file is created in it and removed
// again (with `create`, the folder is made first when missing). The reason
// it cannot, or nothing when it can.
std::optional<std::string> UnwritableFolder(const std::filesystem::path& folder, bool create);

} // namespace kdsp::cli
