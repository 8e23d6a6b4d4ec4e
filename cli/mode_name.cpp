/*
 * Checks whether a mode name can be stored on the box unchanged. Every character must be printable
 * ASCII, from space to tilde, and the length must not exceed command::StoreNameLength. The first
 * check that fails writes a "store: " reason to `error` and returns false.
 */
#include "cli/mode_name.h"

#include "link/frame_codec.h"

#include <algorithm>

namespace kdsp::cli {

// The box keeps a mode name as 20 bytes of ASCII.
bool CheckModeName(const std::string& name, std::string& error) {
    const auto printable = [](char c) { return c >= ' ' && c <= '~'; };
    if (!std::ranges::all_of(name, printable)) {
        error = "store: the box keeps only ASCII letters, digits, blanks and punctuation in a "
                "mode name, not '" +
                name + "'";
        return false;
    }
    if (name.size() > command::StoreNameLength) {
        error = "store: '" + name + "' has " + std::to_string(name.size()) +
                " characters; the box keeps at most " + std::to_string(command::StoreNameLength);
        return false;
    }
    return true;
}

} // namespace kdsp::cli
