#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kdsp {

// Longest dotted key (in parts) and deepest nesting of arrays and inline
// tables a readable file may have; far beyond any preset, far below what
// would exhaust the stack of the TOML reader.
inline constexpr int MaxTomlKeyParts = 16;
inline constexpr int MaxTomlNesting = 32;

// Checks a TOML text for what the TOML reader mishandles before it parses
// it: a character outside ASCII outside strings and comments (never valid
// TOML there), one right after a line-ending backslash in a multi-line
// string, a line with more than MaxTomlKeyParts - 1 dots outside strings and
// comments, arrays and inline tables nested deeper than MaxTomlNesting.
// Returns "line N: why" for the first, nothing when the text may be parsed.
std::optional<std::string> TomlInputProblem(std::string_view text);

} // namespace kdsp
