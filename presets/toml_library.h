#pragma once

// The one way this project includes toml++. Its version in Debian 12
// (3.3.0) has internal checks that bad input can fail; they end the parse
// with TomlLibraryFault instead of aborting the program (or, in a build
// with NDEBUG, going on with a broken state). Every file that includes
// toml++ must include it through this header, so that all of them agree
// on these settings.

#include <stdexcept>

namespace kdsp {

struct TomlLibraryFault : std::runtime_error {
    TomlLibraryFault() : std::runtime_error("the TOML reader met input it cannot handle") {}
};

[[noreturn]] inline void ThrowTomlLibraryFault() {
    throw TomlLibraryFault();
}

} // namespace kdsp

#pragma push_macro("NDEBUG")
#undef NDEBUG
#define TOML_ASSERT(expr) (static_cast<bool>(expr) ? void(0) : ::kdsp::ThrowTomlLibraryFault())
#include <toml++/toml.h>
#pragma pop_macro("NDEBUG")
