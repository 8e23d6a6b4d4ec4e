#pragma once

namespace kdsp {

// What a user's edit does to a value.
enum class EditAction { Set, StepUp, StepDown };

} // namespace kdsp
