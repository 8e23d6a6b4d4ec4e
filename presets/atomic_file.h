#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace kdsp {

struct FileCloser {
    void operator()(std::FILE* file) const;
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` for writing only when nothing exists under that name yet; a
// link planted there, even one pointing nowhere, makes it fail. Null on
// failure, with the reason in errno.
UniqueFile CreateNewFile(const std::filesystem::path& path);

// Replaces `file` with `content` so that the name holds either the old file
// or the whole new one, even across a crash or a full disk: the content goes
// to a new file under a random name beside the target (created exclusively,
// so a stale or planted file is never reused), is synced to the disk, takes
// the old file's permissions and is then renamed over the target. Returns
// the reason of the first failure, after removing the temporary file; an
// empty code on success.
std::error_code WriteFileAtomically(const std::filesystem::path& file, std::string_view content);

} // namespace kdsp
