#pragma once

#include <string>

namespace kdsp::cli {

// Whether the box can keep `name` as a mode name as it is; false, with a
// one-line reason starting "store: " in `error`, when it would come back
// cut or as question marks.
bool CheckModeName(const std::string& name, std::string& error);

} // namespace kdsp::cli
